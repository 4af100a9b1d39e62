// SPDX-License-Identifier: GPL-2.0-or-later
// Where the Sun and Jupiter stand in an observer's sky, for the list's --at.
#include <gtest/gtest.h>

#include "cmdline/words.h"
#include "list/sky.h"

#include <ctime>

namespace {

// Astronomy Engine 2.1.19: Equator(body, time, observer, of date, aberration) then Horizon
// without refraction, at listed minutes of 2026-12.
TEST(Sky, TheSunAndJupiterWhereAstronomyEngineSeesThem) {
    // Reference altitudes of the Sun and Jupiter and Jupiter's azimuth, all in degrees.
    const struct {
        const char *when; // UTC
        Place place;
        double sun, jupiter, azimuth;
    } cases[] = {
        {"2026-12-14T22:15", {52.52, 13.40}, -59.427, 17.331, 90.605},
        {"2026-12-16T04:02", {52.52, 13.40}, -27.279, 50.116, 194.036},
        {"2026-12-14T12:19", {21.3, -157.8}, -63.792, 51.655, 95.428},
        {"2026-12-16T13:57", {-41.3, 174.8}, -21.296, 23.948, 43.461},
        {"2026-12-14T02:24", {-33.9, 18.4}, -12.079, 41.348, 16.101},
        {"2026-12-15T08:10", {78, 15}, -14.059, 16.731, 255.074},
        {"2026-03-10T05:47", {-70, 0}, 1.859, -39.351, 218.799},
        {"2024-05-18T13:44", {52.52, 13.40}, 44.820, 44.425, 238.203},
    };
    for (const auto &c : cases) {
        std::time_t utc = 0;
        // Parses the minute into seconds since the epoch, as UTC; a date that does not parse stops
        // the test.
        ASSERT_TRUE(readDate(c.when, utc));
        const Sky sky = skyAt(utc, c.place);
        // Altitudes must agree within 0.05 degrees and the azimuth within 0.1.
        EXPECT_NEAR(sky.sunAltitude, c.sun, 0.05) << c.when;
        EXPECT_NEAR(sky.jupiterAltitude, c.jupiter, 0.05) << c.when;
        EXPECT_NEAR(sky.jupiterAzimuth, c.azimuth, 0.1) << c.when;
    }
}

// Each point spans 22.5 degrees centred on its heading, so N reaches 11.25: 11.2 is N and 11.3 is
// NNE, while 348.7 is NNW and 348.8 is N. Azimuths outside 0 to 360 wrap: -22.5 reads as 337.5,
// NNW, and 810 as 90, E.
TEST(Sky, SixteenPointsOfTheCompass) {
    const struct {
        double azimuth;
        const char *word;
    } cases[] = {{0, "N"},       {11.2, "N"},    {11.3, "NNE"}, {45, "NE"},     {90, "E"},
                 {112.5, "ESE"}, {157.5, "SSE"}, {180, "S"},    {202.5, "SSW"}, {247.5, "WSW"},
                 {270, "W"},     {292.5, "WNW"}, {315, "NW"},   {337.5, "NNW"}, {348.7, "NNW"},
                 {348.8, "N"},   {359.9, "N"},   {360, "N"},    {-22.5, "NNW"}, {720 + 90, "E"}};
    for (const auto &c : cases) EXPECT_STREQ(compassPoint(c.azimuth), c.word) << c.azimuth;
}

} // namespace
