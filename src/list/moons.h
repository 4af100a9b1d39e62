// SPDX-License-Identifier: GPL-2.0-or-later
// Where the Galilean satellites are about Jupiter, precisely: the L1.2 theory of their motion,
// for the list's events of the moons. The face keeps its own short theory.
#pragma once

#include "list/vector.h"

// Io, Europa, Ganymede and Callisto, as the theory numbers them.
constexpr int MOON_COUNT = 4;

// Their radii (IAU), in km.
inline constexpr double MOON_RADIUS_KM[MOON_COUNT] = {1821.6, 1560.8, 2631.2, 2410.3};

// Its mean motion, radians a day.
double meanMotion(int moon);

// Satellite moon (0 to 3) at tt days of Terrestrial Time from J2000.0: AU from Jupiter's centre.
Vector moonPlace(int moon, double tt);

// A moon's place a little later or earlier than when it was computed, over the few seconds that
// light between the moons and Jupiter's centre takes: a turn about the pole at its mean motion.
inline Vector carried(Vector place, Vector pole, int moon, double days) {
    return place + (meanMotion(moon) * days) * cross(pole, place);
}
