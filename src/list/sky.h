// SPDX-License-Identifier: GPL-2.0-or-later
// Where the Sun and Jupiter stand in an observer's sky, from libnova: for the transit list's
// --at alone. The face keeps its own ephemeris, and nothing here runs while it is drawn.
#pragma once

#include "list/request.h"

#include <ctime>
#include <string>

struct Sky {
    // Degrees, geometric (without refraction, which adds less than 0.1 degree from 10 degrees
    // up), for the observer's place on the Earth's surface. Azimuth from north through east.
    double sunAltitude, jupiterAltitude, jupiterAzimuth;
};

Sky skyAt(std::time_t utc, const Place &place);

// Whether a place sees Jupiter in that sky, by the observer's limits; the first reason counts.
enum class Seen { SEEN, IN_DAYLIGHT, TOO_LOW };
Seen seenIn(const Sky &sky, const Limits &limits);

struct PlanetTable;
// The same with the Sun and Jupiter read from a table that covers the moment (planetsForDays),
// for many moments: within a hundredth of a degree of the other.
Sky skyAt(const PlanetTable &planets, std::time_t utc, const Place &place);

// The 16-point compass word of an azimuth in degrees from north through east: "N", "NNE", ...
const char *compassPoint(double azimuth);

// The place as the list and the calendar name it, "52.52 N 13.40 E".
std::string placeName(const Place &place);
