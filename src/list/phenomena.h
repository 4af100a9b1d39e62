// SPDX-License-Identifier: GPL-2.0-or-later
// The phenomena of the Galilean satellites as seen from the Earth's centre: a moon in front of
// Jupiter's disk (transit) or behind it (occultation), its shadow on the disk, and the moon in
// Jupiter's shadow (eclipse), each beginning and ending, found as the roots of the moon's
// distance from the limb, seen from the Earth and from the Sun's centre.
#pragma once

#include "list/span.h"

#include <vector>

struct PlanetTable;

// The spans that begin and end within [from, to] (day counts, UT), in the order they begin: each
// moon's transits, shadows, eclipses and occultations, an edge seen from nowhere marked hidden
// (one seen from nowhere at both is left out), and the grazes' closest passes. The planets from a
// table that covers the search (planetsForDays).
std::vector<Span> findMoonSpans(const PlanetTable &planets, double from, double to);

// How Jupiter hides a moon at day count day (UT): seen on or behind the disk from the Earth, or
// in Jupiter's shadow.
struct JupiterHides {
    bool disk, shadow;
};
JupiterHides jupiterHides(const PlanetTable &planets, int moon, double day);
