// SPDX-License-Identifier: GPL-2.0-or-later
// Time base: the vocabulary of time and angles that everything above shares, defined once: the
// day count from UTC, the span in which it is true, and the folding of angles.
#pragma once

#include <ctime>
#include <numbers>

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2 * PI;
constexpr double HALF_PI = PI / 2;
constexpr double THREE_HALF_PI = 3 * PI / 2;
constexpr double RADIANS_PER_DEGREE = PI / 180, DEGREES_PER_RADIAN = 180 / PI;

// Degrees in radians, as (degrees x pi) / 180: the rounding the face's reference values were
// computed with.
constexpr double radians(double degrees) {
    return (degrees * PI) / 180;
}

// Julian Day of a calendar date; true from 1900 March 1 to 2100 February 28 (no century rule).
double julianDay(double year, double month, double day, double hour, double minute, double second);

// The day count's origin, 1900 January 0.5 UT, as a Julian Day.
constexpr double JULIAN_DAY_1900 = 2415020.0;

// Days with fraction since 1900 January 0.5 UT (Julian Day 2415020.0).
double daysSince1900(const struct tm &utc);

constexpr double SECONDS_PER_DAY = 86400;

// The other origins a moment is counted from: J2000.0 (2000 January 1.5 TT) and 1970 January 1
// 0:00 UTC, where the clock's seconds start, as Julian Days.
constexpr double J2000_JULIAN_DAY = 2451545.0, UNIX_EPOCH_JULIAN_DAY = 2440587.5;

// The day count of a clock reading and back, seconds since 1970 UTC with fraction; where the day
// count is true, the same as dayCountAt.
double dayCountOfSeconds(double utc);
double secondsOfDayCount(double d);

// Terrestrial less Universal Time in seconds at day count d (Espenak and Meeus's polynomials,
// for 1900 to 2150).
double deltaT(double d);

// Days of Terrestrial Time from J2000.0 at day count d (UT).
double terrestrialDays(double d);

// The day count of a clock reading, seconds since 1970 UTC; false when it cannot be read as a
// date.
bool dayCountAt(std::time_t utc, double &day);

// The span in which the day count is the true one (no century rule), 1900-03-01 00:00 UTC to
// the end of 2100-02-28, as day counts and as the dates a message gives.
constexpr double FIRST_DAY = 59.5, LAST_DAY = 73108.5;
constexpr const char *FIRST_DATE = "1900-03-01", *LAST_DATE = "2100-02-28";

// Folds any angle in radians into [0, 2pi], both ends included; non-finite input gives 0.
double reduceAngle(double x);

// Folds degrees into [0, 360), never -0 (which would print its sign).
double foldDegrees(double degrees);

// How far the angle a stands past b, in degrees from -180 to 180.
double degreesPast(double a, double b);
