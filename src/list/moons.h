// SPDX-License-Identifier: GPL-2.0-or-later
// Where the Galilean satellites are about Jupiter, precisely: the L1.2 theory of their motion,
// for the list's events of the moons. The face keeps its own short theory.
#pragma once

// Io, Europa, Ganymede and Callisto, as the theory numbers them.
constexpr int MOON_COUNT = 4;

// AU from Jupiter's centre, on the Earth's mean equator and equinox of J2000.
struct MoonPlace {
    double x, y, z;
};

// Satellite moon (0 to 3) at tt days of Terrestrial Time from J2000.0.
MoonPlace moonPlace(int moon, double tt);
