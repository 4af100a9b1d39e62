// SPDX-License-Identifier: GPL-2.0-or-later
// The phenomena of the Galilean satellites as seen from the Earth's centre: a moon in front of
// Jupiter's disk (transit) or behind it (occultation), its shadow on the disk, and the moon in
// Jupiter's shadow (eclipse), each beginning and ending, found as the roots of the moon's
// distance from the limb, seen from the Earth and from the Sun's centre.
#pragma once

#include <vector>

enum class Phenomenon { TRANSIT, SHADOW, ECLIPSE, OCCULTATION };

struct MoonEvent {
    double day; // day count (UT) at which it is seen from the Earth
    int moon;   // 0 to 3: Io, Europa, Ganymede, Callisto
    Phenomenon what;
    bool begins;
    // A graze: the closest pass of a moon (or its shadow) that misses the limb, or the edge of
    // Jupiter's shadow, by less than the moon's radius, neither beginning nor ending anything;
    // or a beginning or end of one that is never wholly in front, behind or inside.
    bool closest = false, grazing = false;
    double missKm = 0; // how far outside (inside, negative) the centre passes at its closest
};

struct PlanetTable;

// The events seen in [from, to) (day counts, UT), in time order, without those that cannot be
// seen from anywhere: an eclipse that begins or ends behind the disk, an occultation that begins
// or ends in Jupiter's shadow; with the grazes' closest passes. The planets from a table that
// covers the window (planetsForDays).
std::vector<MoonEvent> findMoonEvents(const PlanetTable &planets, double from, double to);
