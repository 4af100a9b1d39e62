// SPDX-License-Identifier: GPL-2.0-or-later
// What a word of the command line or the spot file holds, read strictly: the spot argument as
// atoi reads it, and dates of the calendar.
#include <gtest/gtest.h>

#include "cmdline/words.h"

#include <cstdint>
#include <ctime>

namespace {

// Each case pairs a word with what parseSpotArgument must return: leading whitespace and one sign
// are taken, reading stops at the first non-digit, a word with no digits gives 0 (as "- 5" and
// "-display" do), and a value beyond 32 bits clamps to INT32_MAX or INT32_MIN.
TEST(SpotArgument, ReadsLikeAtoiAndClampsToThirtyTwoBits) {
    const struct {
        const char *text;
        std::int32_t value;
    } cases[] = {
        {"80", 80},
        {"+80", 80},
        {"-30", -30},
        {"80.9", 80},
        {"80xyz", 80},
        {"abc", 0},
        {"", 0},
        {"  42", 42},
        {"\t\n 7", 7},
        {"- 5", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999999999999999999", INT32_MAX},
        {"-display", 0},
    };
    // Quoting the text keeps the empty and whitespace cases readable in a failure message.
    for (const auto &c : cases)
        EXPECT_EQ(parseSpotArgument(c.text), c.value) << '"' << c.text << '"';
}

// The moments from date -u -d '... UTC' +%s.
TEST(Dates, AreRealDatesOfTheCalendarInUtc) {
    // The rejected cases cover the leap rule: 2000 and 2024 have a 29 February, while 2023 and
    // 1900, a century year, do not.
    const struct {
        const char *text;
        bool good;
        std::time_t utc;
    } cases[] = {
        {"2000-01-01T12:00", true, 946728000},
        {"2024-02-29", true, 1709164800},
        {"2000-02-29T23:59", true, 951868740},
        {"1899-12-31", true, -2209075200},
        {"2100-02-28T00:00", true, 4107456000},
        {"2023-02-29", false, 0},
        {"1900-02-29", false, 0},
        {"2024-13-01", false, 0},
        {"2024-00-10", false, 0},
        {"2024-04-31", false, 0},
        {"2024-01-01T24:00", false, 0},
        {"2024-01-01T12:60", false, 0},
        {"2024-1-1", false, 0},
        {"-024-01-01", false, 0},
        {"2024-01-01 12:00", false, 0},
        {"2024-01-01T1:000", false, 0},
        {"2024-01-0+", false, 0},
        {"", false, 0},
    };
    for (const auto &c : cases) {
        // Starting at 0 means an accepted date that leaves got unset fails, since every expected
        // moment is nonzero.
        std::time_t got = 0;
        EXPECT_EQ(readDate(c.text, got), c.good) << c.text;
        // utc is compared only for accepted texts, so the 0 of the rejected cases is never
        // checked.
        if (c.good) {
            EXPECT_EQ(got, c.utc) << c.text;
        }
    }
}

} // namespace
