// SPDX-License-Identifier: GPL-2.0-or-later
// The mutual events of the Galilean satellites: one moon in front of another as the Earth sees
// them (an occultation), or in another's umbra as the Sun lights them (an eclipse). They happen
// only in the seasons when the Earth or the Sun stands nearly in the plane of the moons' orbits,
// every six years, as Jupiter passes its equinox.
#pragma once

#include "list/span.h"

#include <vector>

struct PlanetTable;

// Less of its light lost than this and an event is not listed: a tenth of a magnitude, about the
// least an eye at the eyepiece tells.
constexpr double LEAST_MUTUAL_DROP = 0.10;

// A season of mutual events: the day counts (UT) of its first and last day.
struct Season {
    double begins, ends;
};

// Whether the days from `from` to `to` fall within a season, and if so that season's span; the
// planets from a table that covers them. Outside a season it costs a look every four weeks.
bool seasonOf(const PlanetTable &planets, double from, double to, Season &season);

// The mutual events that begin and end within [from, to] (day counts, UT), in the order they
// begin: those whose covered moon loses enough light to be seen to, and at their greatest neither
// moon hidden by Jupiter, its disk or its shadow; an edge that Jupiter hides is marked hidden.
std::vector<Span> findMutualSpans(const PlanetTable &planets, double from, double to);
