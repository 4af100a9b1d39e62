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

// System II's W, unfolded, at the moment the light seen left Jupiter, and the longitude of the
// Earth's direction from the same origin: their difference is the central meridian.
struct Turned {
    double w, earth;
};
Turned turnedSeen(const Sighting &s) {
    const Vector pole = jupiterPole(s.emitted);
    const Vector towardsEarth = unit(s.earth - s.jupiter);
    // Longitudes count from the node of Jupiter's equator on the Earth's equator of J2000.
    const Vector node = unit(cross({0, 0, 1}, pole));
    const double theta = std::atan2(dot(cross(pole, node), towardsEarth), dot(node, towardsEarth)) /
                         RADIANS_PER_DEGREE;
    return {W_AT_J2000_DEGREES + MERIDIAN_DEGREES_PER_DAY * s.emitted, theta};
}

// The System II longitude facing the Earth, from Jupiter as sighted.
double meridianSeen(const Sighting &s) {
    const Turned t = turnedSeen(s);
    return foldDegrees(t.w - t.earth);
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

long rotationAt(const PlanetTable &planets, double d, double longitude) {
    const Turned t = turnedSeen(sightJupiter(planets, terrestrialDays(d)));
    return std::lround((t.w - t.earth - longitude) / 360);
}
