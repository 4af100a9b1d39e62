// SPDX-License-Identifier: GPL-2.0-or-later
// When a System II longitude stands on Jupiter's central meridian, found on the ephemeris that
// draws the face, so that the list and the tile agree; and what an observer needs to judge the
// times.
#pragma once

#include <vector>

// Degrees a day of the central meridian in System II, and so how far the times move for a
// degree of error in the spot's longitude.
constexpr double MERIDIAN_DEGREES_PER_DAY = 870.27;
constexpr double MINUTES_PER_DEGREE = 1440 / MERIDIAN_DEGREES_PER_DAY;
// Closer to the Sun than this, in degrees, Jupiter is lost in the twilight.
constexpr double UNOBSERVABLE_ELONGATION = 15;

// The day counts in [from, to) at which the central meridian stands at longitude (degrees, any
// value; taken modulo a turn), in time order, each once.
std::vector<double> findTransits(double from, double to, int longitude);

// The angle Sun-Earth-Jupiter in degrees at day count d, from the theory's own distances.
double solarElongation(double d);
