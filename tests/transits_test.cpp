// SPDX-License-Identifier: GPL-2.0-or-later
// When the spot crosses the central meridian on the face's own theory: the times against the
// worked central meridians and the meridian's rate, and against the face that draws the same sky.
#include <gtest/gtest.h>

#include "applet/geometry.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/transits.h"

#include <cmath>
#include <vector>

namespace {

constexpr double DEG = 180 / 3.141592653589793;
// The theory's rate of the central meridian, from its coefficient in degrees a day; the light
// time and the slow terms change it by well under a part in a thousand.
constexpr double RATE = 870.1869088;
constexpr double MILLENNIUM = 36525.0, NEW_YEAR_2024 = 45290.5;
constexpr double MILLENNIUM_MERIDIAN = 3.0175281 * DEG, NEW_YEAR_2024_MERIDIAN = 2.0145762 * DEG;

double minutes(double days) {
    return days * 1440;
}

TEST(Transits, NearTheWorkedMomentsFromTheirMeridianAndItsRate) {
    const struct {
        double day, meridian; // a worked moment and its central meridian, degrees
        int longitude;
    } cases[] = {
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 180},  // 11.8 minutes later
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 173},  // 0.2 minutes later
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 172},  // just passed: the next, a rotation later
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 359},  // up to the wrap at 360
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 0},    // on it
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 1},    // past it
        {MILLENNIUM, MILLENNIUM_MERIDIAN, 360},  // a turn on: the same as 0
        {MILLENNIUM, MILLENNIUM_MERIDIAN, -187}, // the same as 173
        {NEW_YEAR_2024, NEW_YEAR_2024_MERIDIAN, 120}, {NEW_YEAR_2024, NEW_YEAR_2024_MERIDIAN, 80},
        {NEW_YEAR_2024, NEW_YEAR_2024_MERIDIAN, 115},
    };
    for (const auto &c : cases) {
        const double ahead = std::fmod(std::fmod(c.longitude - c.meridian, 360) + 360, 360);
        const double want = c.day + ahead / RATE;
        std::vector<double> got = findTransits(c.day, c.day + 1, c.longitude);
        ASSERT_FALSE(got.empty()) << c.longitude;
        EXPECT_NEAR(minutes(got[0]), minutes(want), 0.02 + 0.001 * minutes(want - c.day))
            << "longitude " << c.longitude << " from day " << c.day;
    }
}

// At a transit the face puts the marker in the middle of the disk: the spot on the central
// meridian, left of it a minute before and right of it a minute after.
TEST(Transits, TheFaceShowsTheSpotOnTheCentralMeridianThen) {
    for (int longitude : {0, 80, 180, 359}) {
        const std::vector<double> found = findTransits(NEW_YEAR_2024, NEW_YEAR_2024 + 3, longitude);
        // Three days hold 7.25 rotations.
        ASSERT_GE(found.size(), 7u) << longitude;
        ASSERT_LE(found.size(), 8u) << longitude;
        for (double d : found) {
            computeEphemeris(d);
            SpotPlace spot = spotPosition(longitude);
            ASSERT_NE(spot.x, NOT_VISIBLE);
            EXPECT_NEAR(spot.x, 0, 1e-6) << longitude << " at " << d;
            EXPECT_EQ(spotMarkerColumn(spot), 27);
            computeEphemeris(d - 1.0 / 1440);
            EXPECT_LT(spotPosition(longitude).x, 0);
            computeEphemeris(d + 1.0 / 1440);
            EXPECT_GT(spotPosition(longitude).x, 0);
        }
    }
}

// Every transit of several days once, in order, a rotation apart; windows that meet, even at a
// transit, share none and lose none.
TEST(Transits, AWindowOfDaysListsEachOnceARotationApart) {
    const double rotation = 360 / RATE;
    std::vector<double> all = findTransits(MILLENNIUM, MILLENNIUM + 5, 80);
    ASSERT_GE(all.size(), 12u);
    ASSERT_LE(all.size(), 13u);
    for (size_t k = 1; k < all.size(); k++)
        EXPECT_NEAR(minutes(all[k] - all[k - 1]), minutes(rotation), 1.0) << k;
    for (double split : {MILLENNIUM + 2.5, all[4], all[4] - 1e-9, all[4] + 1e-9}) {
        std::vector<double> joined = findTransits(MILLENNIUM, split, 80);
        std::vector<double> rest = findTransits(split, MILLENNIUM + 5, 80);
        joined.insert(joined.end(), rest.begin(), rest.end());
        ASSERT_EQ(joined.size(), all.size()) << "split at " << split;
        for (size_t k = 0; k < all.size(); k++) EXPECT_NEAR(joined[k], all[k], 1e-7);
    }
}

TEST(Transits, ElongationFromTheWorkedDistances) {
    // The angle at the Earth of the triangle R, delta, r of the worked examples.
    const struct {
        double day, R, r, delta;
    } cases[] = {{MILLENNIUM, 0.9832961, 4.9673439, 4.6214486},
                 {NEW_YEAR_2024, 0.9833068, 4.9834413, 4.4811352}};
    for (const auto &c : cases) {
        double want = std::acos((c.R * c.R + c.delta * c.delta - c.r * c.r) / (2 * c.R * c.delta));
        EXPECT_NEAR(solarElongation(c.day), want * DEG, 1e-4) << c.day;
    }
}

} // namespace
