// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/timebase.h"

#include <cmath>

namespace {

constexpr double JULIAN_DAY_OFFSET = 1721013.5;

// Beyond this the direct path's turn count no longer fits 32 bits; the loop path is used only
// strictly inside (-DIRECT_PATH_FROM, DIRECT_PATH_FROM).
constexpr double DIRECT_PATH_FROM = 10000.0;
constexpr double TURN_COUNT_LIMIT = 2147483648.0 * TWO_PI;

// Truncation toward zero, as a 32-bit conversion would give, without its overflow.
double towardZero(double x) {
    return std::trunc(x);
}

double foldOnce(double a) {
    if (a < 0.0) return a + TWO_PI;
    if (a > TWO_PI) return a - TWO_PI;
    return a;
}

// Delta T by segments: from the first year on which the polynomial holds, its origin and
// coefficients of (year - origin)^0..5. After 2050 the long-term parabola takes over.
struct DeltaTSegment {
    double from, origin, c[6];
};
constexpr DeltaTSegment DELTA_T[] = {
    {1900, 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0}},
    {1920, 1920, {21.20, 0.84493, -0.076100, 0.0020936, 0, 0}},
    {1941, 1950, {29.07, 0.407, -1 / 233.0, 1 / 2547.0, 0, 0}},
    {1961, 1975, {45.45, 1.067, -1 / 260.0, -1 / 718.0, 0, 0}},
    {1986, 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2005, 2000, {62.92, 0.32217, 0.005589, 0, 0, 0}},
};
constexpr double DELTA_T_PARABOLA_FROM = 2050;

} // namespace

double julianDay(double year, double month, double day, double hour, double minute, double second) {
    double a = towardZero((month + 9) / 12);
    double b = towardZero((year + a) * 7 * 0.25);
    double c = towardZero(month * 275 / 9);
    double whole = 367 * year - b + c + day + JULIAN_DAY_OFFSET;
    double fraction = ((second / 60 + minute) / 60 + hour) / 24;
    return whole + fraction;
}

double daysSince1900(const struct tm &utc) {
    // Widened before the addition: a far-future clock may hold tm_year near INT_MAX.
    double year = static_cast<double>(static_cast<long long>(utc.tm_year) + 1900);
    double month = static_cast<double>(static_cast<long long>(utc.tm_mon) + 1);
    return julianDay(year, month, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec) -
           JULIAN_DAY_1900;
}

bool dayCountAt(std::time_t utc, double &day) {
    struct tm date;
    if (gmtime_r(&utc, &date) == nullptr) return false;
    day = daysSince1900(date);
    return true;
}

double foldDegrees(double degrees) {
    const double folded = std::fmod(degrees, 360.0);
    // A negative whisker of a degree would fold to 360 itself.
    if (folded < 0) return folded + 360 < 360 ? folded + 360 : 0;
    return folded + 0.0;
}

double degreesPast(double a, double b) {
    return std::remainder(a - b, 360.0);
}

double reduceAngle(double x) {
    if (!std::isfinite(x)) return 0.0;
    if (x >= DIRECT_PATH_FROM || x <= -DIRECT_PATH_FROM) {
        // fmod is exact where the turn count would overflow; below that keep the two roundings
        // the ephemeris's reference values were computed with.
        if (std::fabs(x) >= TURN_COUNT_LIMIT) return foldOnce(std::fmod(x, TWO_PI));
        double k = towardZero((0.5 * x) / PI);
        return foldOnce(x - k * TWO_PI);
    }
    while (x > TWO_PI) x -= TWO_PI;
    while (x < 0.0) x += TWO_PI;
    return x;
}

double dayCountOfSeconds(double utc) {
    return UNIX_EPOCH_JULIAN_DAY - JULIAN_DAY_1900 + utc / SECONDS_PER_DAY;
}

double secondsOfDayCount(double d) {
    return (d + JULIAN_DAY_1900 - UNIX_EPOCH_JULIAN_DAY) * SECONDS_PER_DAY;
}

double deltaT(double d) {
    const double year = 2000 + (d + JULIAN_DAY_1900 - J2000_JULIAN_DAY - 14) / 365.24217;
    if (year >= DELTA_T_PARABOLA_FROM) {
        const double u = (year - 1820) / 100;
        return -20 + 32 * u * u - 0.5628 * (2150 - year);
    }
    const DeltaTSegment *s = &DELTA_T[0];
    for (const DeltaTSegment &next : DELTA_T)
        if (year >= next.from) s = &next;
    const double u = year - s->origin;
    double value = 0;
    for (int k = 5; k >= 0; k--) value = value * u + s->c[k];
    return value;
}

double terrestrialDays(double d) {
    return d + JULIAN_DAY_1900 - J2000_JULIAN_DAY + deltaT(d) / SECONDS_PER_DAY;
}
