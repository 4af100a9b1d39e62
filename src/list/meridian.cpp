// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/meridian.h"
#include "list/planets.h"
#include "list/vector.h"
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"

#include <cmath>

namespace {

// System II: W = 43.3 + 870.270 d from J2000 (TT) at the moment the light left Jupiter.
constexpr double W_AT_J2000_DEGREES = 43.3;

// ΔT by segments: from the first year on which the polynomial holds, its origin and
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

// The System II longitude facing the Earth, from Jupiter as sighted.
double meridianSeen(const Sighting &s) {
    const Vector pole = jupiterPole(s.emitted);
    const Vector towardsEarth = unit(s.earth - s.jupiter);
    // Longitudes count from the node of Jupiter's equator on the Earth's equator of J2000.
    const Vector node = unit(cross({0, 0, 1}, pole));
    const double theta = std::atan2(dot(cross(pole, node), towardsEarth), dot(node, towardsEarth)) /
                         RADIANS_PER_DEGREE;
    const double w = W_AT_J2000_DEGREES + MERIDIAN_DEGREES_PER_DAY * s.emitted;
    return foldDegrees(w - theta);
}

// The meridian less the longitude, folded into [-180, 180).
double offset(const PlanetTable &planets, double d, double longitude) {
    return degreesPast(meridianSeen(sightJupiter(planets, terrestrialDays(d))), longitude);
}

// Newton's steps from a guess: the meridian turns at W's rate within a part in a thousand, so
// two or three steps find the second that bisection (ephemeris/roots.h) would take forty
// evaluations of the precise sky to find.
double transitNear(const PlanetTable &planets, double d, const SpotMeasurement &spot) {
    for (int step = 0; step < 8; step++) {
        const double late =
            offset(planets, d, carriedLongitude(spot, d)) / MERIDIAN_DEGREES_PER_DAY;
        d -= late;
        if (std::fabs(late) < 1e-9) break;
    }
    return d;
}

} // namespace

Vector jupiterPole(double t) {
    const double T = t / 36525;
    const double a = RADIANS_PER_DEGREE * (99.360714 + 4850.4046 * T),
                 b = RADIANS_PER_DEGREE * (175.895369 + 1191.9605 * T),
                 c = RADIANS_PER_DEGREE * (300.323162 + 262.5475 * T),
                 d = RADIANS_PER_DEGREE * (114.012305 + 6070.2476 * T),
                 e = RADIANS_PER_DEGREE * (49.511251 + 64.3000 * T);
    const double alpha = 268.056595 - 0.006499 * T + 0.000117 * std::sin(a) +
                         0.000938 * std::sin(b) + 0.001432 * std::sin(c) + 0.000030 * std::sin(d) +
                         0.002150 * std::sin(e);
    const double delta = 64.495303 + 0.002413 * T + 0.000050 * std::cos(a) +
                         0.000404 * std::cos(b) + 0.000617 * std::cos(c) - 0.000013 * std::cos(d) +
                         0.000926 * std::cos(e);
    return direction(alpha * RADIANS_PER_DEGREE, delta * RADIANS_PER_DEGREE);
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

double centralMeridianAt(double d) {
    return meridianSeen(sightJupiterNow(terrestrialDays(d)));
}

std::vector<double> findMeridianTransits(const PlanetTable &planets, double from, double to,
                                         const SpotMeasurement &spot) {
    std::vector<double> transits;
    const double rotation = 360 / MERIDIAN_DEGREES_PER_DAY;
    // How far the meridian has yet to turn to the longitude: a transit exactly at the start
    // belongs to the window, one exactly at its end to the next.
    const double ahead = foldDegrees(-offset(planets, from, carriedLongitude(spot, from)));
    for (double guess = from + ahead / MERIDIAN_DEGREES_PER_DAY; guess < to + rotation;
         guess += rotation) {
        const double d = transitNear(planets, guess, spot);
        if (d >= from && d < to && (transits.empty() || d - transits.back() > rotation / 2))
            transits.push_back(d);
        guess = d;
    }
    return transits;
}
