// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up's readings of the command line, and the loop's update cadence; no X server needed.
#include <gtest/gtest.h>

#include "app/applet.h"
#include "dock/dock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One case for a reader of the command line: the words after the program name, and the argument
// the reader should pick from them.
struct Picked {
    std::vector<const char *> args; // after the program name
    const char *argument;           // the one picked from them, or null
};

// Each line, after the program name, against what a reading of the command line picks from it.
void expectPicks(const char *(*pick)(char *const *), const std::vector<Picked> &cases) {
    for (const auto &c : cases) {
        std::vector<char *> argv = {const_cast<char *>("vandrel")};
        for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
        // The readers are given no count, so the line must end in a null pointer, as main's argv
        // does.
        argv.push_back(nullptr);
        const char *got = pick(argv.data());
        // A null expectation is compared by pointer, so that a reader that picks something where
        // nothing is wanted fails with the number of arguments it was given.
        if (c.argument == nullptr)
            EXPECT_EQ(got, nullptr) << "with " << c.args.size() << " arguments";
        else
            EXPECT_STREQ(got, c.argument);
    }
}

// Of several -display options, the last one wins. A last -display with nothing after it yields
// null rather than the earlier name: {-display, A, -display} gives null, not A. The match is
// exact, so -Display is never the option.
TEST(DisplayName, LastDisplayArgumentWins) {
    const std::vector<Picked> cases = {
        // null: the default display
        {{}, nullptr},
        {{"80"}, nullptr},
        {{"-display", "A", "80"}, "A"},
        {{"80", "-display", ":1"}, ":1"},
        {{"-display", "A", "-display", "B"}, "B"},
        {{"-display", "A", "-display"}, nullptr},
        {{"-display"}, nullptr},
        {{"-display", "-display", "B"}, "B"},
        {{"-Display", "A"}, nullptr},
    };
    expectPicks(scanDisplayName, cases);
    // The program name itself is never taken for the option.
    char *const named[] = {const_cast<char *>("-display"), const_cast<char *>("A"), nullptr};
    // The program name is skipped: "-display" in argv[0] with "A" after it names no display.
    EXPECT_EQ(scanDisplayName(named), nullptr);
}

// Leading whitespace and a sign are taken, then digits up to the first other character; with no
// digits, the value is 0. Values beyond 32 bits clamp instead of wrapping: "2147483648" gives
// INT32_MAX.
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
    for (const auto &c : cases)
        EXPECT_EQ(parseSpotArgument(c.text), c.value) << '"' << c.text << '"';
}

// Options other than -display are not filtered here: -h and --help are picked as the spot. The
// same line {-display, -display, B} gives B to scanDisplayName but no spot here.
TEST(SpotArgument, IsTheFirstThatIsNeitherTheDisplayOptionNorItsName) {
    const std::vector<Picked> cases = {
        // null: none
        {{}, nullptr},
        {{"80"}, "80"},
        {{"80", "90"}, "80"},
        {{"-display", ":0", "80"}, "80"},
        {{"80", "-display", ":0"}, "80"},
        {{"-display", "A", "-display", "B", "80"}, "80"},
        {{"-display", ":0"}, nullptr},
        {{"-display"}, nullptr},
        {{"-display", "-display", "B"}, nullptr},
        {{"-display", ":0", "abc", "80"}, "abc"},
        {{"-display", ":0", "--help"}, "--help"},
        {{"-h", "80"}, "-h"},
        {{"-Display", "A"}, "-Display"},
        {{"", "80"}, ""},
    };
    expectPicks(findSpotArgument, cases);
    // A line holding only the program name has no spot, even when that name reads as the option.
    char *const programNameOnly[] = {const_cast<char *>("-display"), nullptr};
    EXPECT_EQ(findSpotArgument(programNameOnly), nullptr);
}

// The scale's value is never taken for the spot, wherever the option stands.
TEST(Scale, AWholeNumberFromOneToFourAnywhereTheLastWinning) {
    // scale 0 stands for a refusal; bad is then the refused word, or null when the option ends the
    // line.
    const struct {
        std::vector<const char *> args; // after the program name
        int scale;                      // 0: refused
        const char *bad;                // the value refused, null when none followed the option
        const char *spot;               // the argument read as the spot, or null
    } cases[] = {
        {{}, 1, nullptr, nullptr},
        {{"80"}, 1, nullptr, "80"},
        {{"--scale", "2", "80"}, 2, nullptr, "80"},
        {{"80", "--scale", "4"}, 4, nullptr, "80"},
        {{"--scale", "1", "80"}, 1, nullptr, "80"},
        {{"-display", ":0", "--scale", "3", "80"}, 3, nullptr, "80"},
        {{"--scale", "2", "--scale", "3", "80"}, 3, nullptr, "80"},
        {{"-scale", "2", "80"}, 1, nullptr, "-scale"},
        {{"--scale", "2"}, 2, nullptr, nullptr},
        {{"--scale", "0", "80"}, 0, "0", "80"},
        {{"--scale", "5", "80"}, 0, "5", "80"},
        {{"--scale", "-2", "80"}, 0, "-2", "80"},
        {{"--scale", "two", "80"}, 0, "two", "80"},
        {{"--scale", "2x", "80"}, 0, "2x", "80"},
        {{"--scale", "", "80"}, 0, "", "80"},
        {{"--scale", "02", "80"}, 0, "02", "80"},
        {{"--scale", "2", "--scale", "9"}, 0, "9", nullptr},
        {{"--scale", "9", "--scale", "2"}, 0, "9", nullptr},
        {{"--scale", "--scale", "2"}, 0, "--scale", nullptr},
        {{"80", "--scale"}, 0, nullptr, "80"},
        {{"--scale"}, 0, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        std::vector<char *> argv = {const_cast<char *>("vandrel")};
        for (const char *a : c.args) argv.push_back(const_cast<char *>(a));
        argv.push_back(nullptr);
        // Any bad value refuses the option, wherever it stands: {--scale, 9, --scale, 2} gives 0
        // with "9". "02" is refused too, although it reads as 2.
        ScaleOption got = findScale(argv.data());
        std::string line;
        for (const char *a : c.args) line += std::string(" ") + a;
        EXPECT_EQ(got.scale, c.scale) << line;
        if (c.bad == nullptr)
            EXPECT_EQ(got.bad, nullptr) << line;
        else
            EXPECT_STREQ(got.bad, c.bad) << line;
        // The spot is read from the same line, so that a scale's value is never picked: {--scale,
        // 2} has no spot.
        if (c.spot == nullptr)
            EXPECT_EQ(findSpotArgument(argv.data()), nullptr) << line;
        else
            EXPECT_STREQ(findSpotArgument(argv.data()), c.spot) << line;
    }
}

// The counter's start makes the first pass due. After that, an update falls every 102 passes (1,
// 103, 205, 307), so 310 passes hold exactly four.
TEST(UpdateCadence, FirstPassThenEvery102nd) {
    int counter = FIRST_UPDATE_COUNTER;
    std::vector<int> updates;
    for (int pass = 1; pass <= 310; pass++)
        if (ephemerisUpdateDue(counter)) updates.push_back(pass);
    EXPECT_EQ(updates, (std::vector<int>{1, 103, 205, 307}));
}

} // namespace
