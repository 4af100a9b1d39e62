// SPDX-License-Identifier: GPL-2.0-or-later
// Time base: UTC calendar time to the day count, and angle folding.
#pragma once

#include <ctime>
#include <numbers>

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2 * PI;
constexpr double HALF_PI = PI / 2;
constexpr double THREE_HALF_PI = 3 * PI / 2;

// Julian Day of a calendar date; true from 1900 March 1 to 2100 February 28 (no century rule).
double julianDay(double year, double month, double day, double hour, double minute, double second);

// The day count's origin, 1900 January 0.5 UT, as a Julian Day.
constexpr double JULIAN_DAY_1900 = 2415020.0;

// Days with fraction since 1900 January 0.5 UT (Julian Day 2415020.0).
double daysSince1900(const struct tm &utc);

// Folds any angle in radians into [0, 2pi], both ends included; non-finite input gives 0.
double reduceAngle(double x);
