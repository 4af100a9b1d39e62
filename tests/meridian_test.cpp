// SPDX-License-Identifier: GPL-2.0-or-later
// The list's precise central meridian and its transits, against Meeus's worked moment and the
// transits that Astronomy Engine finds; and the Terrestrial Time it runs on.
#include <gtest/gtest.h>

#include "list/meridian.h"
#include "ephemeris/timebase.h"
#include "list/planets.h"
#include "listing.h"

#include <cmath>
#include <vector>

namespace {

double minutes(double days) {
    return days * 1440;
}

// The list's central meridian at the moment of Meeus's worked example for it (Astronomical
// Algorithms, Example 43.a, 1992-12-16 0h UT): Astronomy Engine 2.1.19 puts the geometric disk's
// System II meridian at 72.256 degrees with W = 43.3 + 870.270 d. Meeus gives 72.74 for the
// illuminated disk, whose meridian lies 0.43 beyond at that phase, with his own epoch for W.
TEST(Meridian, AtMeeussWorkedMoment) {
    const double d = dayOf("1992-12-16T00:00");
    EXPECT_NEAR(centralMeridianAt(d), 72.256, 0.01);
    EXPECT_NEAR(centralMeridianAt(d) + 0.43, 72.74, 0.1);
}

// The first transit after a moment, across the two centuries, where Astronomy Engine 2.1.19 finds
// it (the same geometry, VSOP87 and Espenak and Meeus's delta T): within 1.2 seconds, where
// the face's short theory is off by up to 4 minutes.
TEST(Meridian, TransitsWhereAstronomyEngineFindsThem) {
    const struct {
        const char *from;
        int longitude;
        double minutesAfter;
    } cases[] = {
        {"1905-06-15T00:00", 30, 332.530},  {"1950-03-01T00:00", 200, 213.891},
        {"1992-12-16T00:00", 73, 1.232},    {"2026-12-14T18:00", 80, 253.377},
        {"2075-08-01T00:00", 300, 453.100}, {"2100-02-20T00:00", 10, 135.377},
    };
    for (const auto &c : cases) {
        const double from = dayOf(c.from);
        const std::vector<double> got = findMeridianTransits(
            planetsForDays(from, from + 1), from, from + 1, {double(c.longitude), from, 0});
        ASSERT_GE(got.size(), 2u) << c.from; // a day holds 2.4 rotations
        EXPECT_NEAR(minutes(got[0] - from), c.minutesAfter, 0.02) << c.from;
        EXPECT_NEAR(minutes(got[1] - got[0]), 595.6, 0.5) << c.from;
    }
}

// Delta T as Astronomy Engine 2.1.19 gives it (its time's tt less ut), from Espenak and Meeus's
// polynomials, in several of their pieces.
TEST(Meridian, DeltaTFromThePolynomials) {
    const struct {
        const char *when;
        double seconds;
    } cases[] = {{"1900-03-01T00:00", -2.61},
                 {"1950-01-01T00:00", 29.05},
                 {"2000-01-01T00:00", 63.85},
                 {"2026-12-14T00:00", 75.64},
                 {"2100-02-28T00:00", 203.03}};
    for (const auto &c : cases) EXPECT_NEAR(deltaT(dayOf(c.when)), c.seconds, 0.01) << c.when;
}

} // namespace
