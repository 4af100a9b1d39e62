// SPDX-License-Identifier: GPL-2.0-or-later
// The spot's longitude carried by its drift from the day it was measured, and the default drift
// against the measured record it is taken from.
#include "ephemeris/spot_drift.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr double MILLENNIUM = 36525.0; // 2000-01-01 12:00 UTC

TEST(SpotDrift, CarriedForwardsAndBackwardsAtItsRate) {
    const struct {
        SpotMeasurement measured;
        double day;
        double longitude, whole; // carried, and as the face takes it
    } cases[] = {
        {{80, MILLENNIUM, 1.5}, MILLENNIUM, 80, 80},               // on the day
        {{80, MILLENNIUM, 1.5}, MILLENNIUM + 30.4375, 81.5, 82},   // a month: 81.5 rounds up
        {{80, MILLENNIUM, 1.5}, MILLENNIUM + 365.25, 98, 98},      // a year, twelve months
        {{80, MILLENNIUM, 1.5}, MILLENNIUM - 365.25, 62, 62},      // a year back
        {{80, MILLENNIUM, -0.4}, MILLENNIUM + 91.3125, 78.8, 79},  // a drift the other way
        {{350, MILLENNIUM, 2}, MILLENNIUM + 182.625, 362, 2},      // past a whole turn
        {{5, MILLENNIUM, 2}, MILLENNIUM - 91.3125, -1, 359},       // back past zero
        {{428, MILLENNIUM, 0}, MILLENNIUM + 1000, 428, 68},        // no drift, unfolded
        {{0, MILLENNIUM, 10}, MILLENNIUM - 36 * 30.4375, -360, 0}, // three years back
        {{123.4, MILLENNIUM, 1.68}, MILLENNIUM + 10 * 30.4375, 140.2, 140}, // the default
    };
    for (const auto &c : cases) {
        const double carried = carriedLongitude(c.measured, c.day);
        EXPECT_NEAR(carried, c.longitude, 1e-9) << c.measured.longitude << " to " << c.day;
        EXPECT_EQ(wholeDegrees(carried), c.whole) << carried;
    }
}

// The default is the record's mean drift over its last three years of rows.
TEST(SpotDrift, TheDefaultIsTheRecordsLastThreeYears) {
    std::ifstream record(VANDREL_SOURCE_DIR "/tests/data/grs-longitude-record.csv");
    ASSERT_TRUE(record) << "no record";
    std::map<std::string, double> longitude;
    for (std::string line; std::getline(record, line);)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            longitude[line.substr(0, 10)] = std::stod(line.substr(11));
    ASSERT_EQ(longitude.rbegin()->first, "2025-01-01");
    // 2022-01-01 to 2025-01-01: 1096 days.
    const double drift =
        (longitude["2025-01-01"] - longitude["2022-01-01"]) / (1096 / DAYS_PER_MONTH);
    EXPECT_NEAR(DEFAULT_DRIFT, drift, 0.005);
}

} // namespace
