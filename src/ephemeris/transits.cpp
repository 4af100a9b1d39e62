// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/transits.h"
#include "ephemeris/ephemeris_steps.h"
#include "ephemeris/roots.h"
#include "ephemeris/timebase.h"

#include <cmath>

namespace {

// The meridian turns about 36 degrees an hour, so an hour's step brackets at most one transit;
// each is then narrowed to well under a second.
constexpr double SEARCH_STEP_DAYS = 1.0 / 24;
constexpr double PRECISION_DAYS = 1e-8;

// The central meridian less the longitude, folded into (-pi, pi]: it rises through zero at a
// transit and falls by a turn half a rotation later.
double meridianOffset(double d, double longitude) {
    EphemerisSteps s;
    computeEphemerisSteps(d, s);
    double a = std::remainder(s.centralMeridian - longitude, TWO_PI);
    return a == -PI ? PI : a;
}

} // namespace

std::vector<double> findTransits(double from, double to, int longitude) {
    const double target = reduceAngle(radians(static_cast<double>(longitude)));
    std::vector<double> transits;
    double a = from, offsetA = meridianOffset(a, target);
    while (a < to) {
        double b = std::fmin(a + SEARCH_STEP_DAYS, to), offsetB = meridianOffset(b, target);
        // A rise through zero, not the fall at the half turn; a transit exactly at a step's
        // start belongs to that step alone, one exactly at the window's end to none.
        if (offsetA <= 0 && offsetB > 0)
            transits.push_back(bisect(a, b, PRECISION_DAYS, [target](double d) {
                return meridianOffset(d, target) <= 0;
            }));
        a = b, offsetA = offsetB;
    }
    return transits;
}

double solarElongation(double d) {
    EphemerisSteps s;
    computeEphemerisSteps(d, s);
    // The triangle Sun, Earth, Jupiter: sides R, delta and r, the angle at the Earth.
    double cosine = (s.R * s.R + s.delta * s.delta - s.r * s.r) / (2 * s.R * s.delta);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) * DEGREES_PER_RADIAN;
}
