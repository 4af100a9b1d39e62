// SPDX-License-Identifier: GPL-2.0-or-later
// The command line read into one record: the spot, the options of each mode, the list's words,
// and the refusals, each naming what it refused; no X server needed.
#include <gtest/gtest.h>

#include "cmdline/options.h"
#include "cmdline/words.h"

#include <ctime>
#include <string>
#include <vector>

namespace {

struct Line {
    std::vector<const char *> args; // after the program name
    Mode mode;
    const char *spot = nullptr; // APPLET: the spot argument, or null
    int scale = 1;              // APPLET
    const char *named = "";     // REFUSED: what the line must name
};

CommandLine read(const std::vector<const char *> &args) {
    std::vector<char *> argv = {const_cast<char *>("vandrel")};
    for (const char *a : args) argv.push_back(const_cast<char *>(a));
    argv.push_back(nullptr);
    return readCommandLine(argv.data());
}

std::string joined(const std::vector<const char *> &args) {
    std::string line;
    for (const char *a : args) line += std::string(" ") + a;
    return line;
}

void expectLines(const std::vector<Line> &cases) {
    for (const auto &c : cases) {
        const CommandLine got = read(c.args);
        const std::string line = joined(c.args);
        ASSERT_EQ(static_cast<int>(got.mode), static_cast<int>(c.mode))
            << line << ": " << got.wrong;
        if (c.mode == Mode::REFUSED) {
            EXPECT_NE(got.wrong.find(c.named), std::string::npos) << line << ": " << got.wrong;
            EXPECT_EQ(got.wrong.find('\n'), std::string::npos) << line;
        }
        if (c.mode != Mode::APPLET) continue;
        EXPECT_EQ(got.scale, c.scale) << line;
        // The word picked, as the bare applet reads it (SpotArgument's table holds the reading).
        EXPECT_EQ(got.spot.from == SpotFrom::NOWHERE, c.spot == nullptr) << line;
        if (c.spot != nullptr) {
            EXPECT_EQ(got.spot.longitude, parseSpotArgument(c.spot)) << line;
        }
    }
}

// The spot is the first word that is neither an option nor the value after one, wherever the
// options stand; later plain words are ignored.
TEST(CommandLine, TheSpotIsTheFirstPlainWord) {
    expectLines({
        {{}, Mode::APPLET, nullptr},
        {{"80"}, Mode::APPLET, "80"},
        {{"80", "90"}, Mode::APPLET, "80"},
        {{"-display", ":0", "80"}, Mode::APPLET, "80"},
        {{"80", "-display", ":0"}, Mode::APPLET, "80"},
        {{"-display", "A", "-display", "B", "80"}, Mode::APPLET, "80"},
        {{"-display", ":0"}, Mode::APPLET, nullptr},
        {{"-display"}, Mode::APPLET, nullptr}, // the usage path, on the default display
        {{"-display", "-display", "B"}, Mode::APPLET, nullptr},
        {{"-display", ":0", "abc", "80"}, Mode::APPLET, "abc"},
        {{"-30"}, Mode::APPLET, "-30"},
        {{"80xyz"}, Mode::APPLET, "80xyz"},
        {{"-Display", "A"}, Mode::APPLET, "-Display"},
        {{"", "80"}, Mode::APPLET, ""},
    });
}

// The scale's value is never taken for the spot, wherever the option stands.
TEST(CommandLine, TheScaleIsAWholeNumberFromOneToFour) {
    expectLines({
        {{"--scale", "2", "80"}, Mode::APPLET, "80", 2},
        {{"80", "--scale", "4"}, Mode::APPLET, "80", 4},
        {{"--scale", "1", "80"}, Mode::APPLET, "80", 1},
        {{"-display", ":0", "--scale", "3", "80"}, Mode::APPLET, "80", 3},
        {{"--scale", "2", "--scale", "3", "80"},
         Mode::REFUSED,
         nullptr,
         0,
         "--scale is given twice"},
        {{"--scale", "2"}, Mode::APPLET, nullptr, 2},
        {{"--scale", "02", "80"}, Mode::APPLET, "80", 2},
        {{"-scale", "2", "80"}, Mode::APPLET, "-scale", 1},
        {{"--scale", "0", "80"}, Mode::REFUSED, nullptr, 0, "from 1 to 4, not \"0\""},
        {{"--scale", "5", "80"}, Mode::REFUSED, nullptr, 0, "\"5\""},
        {{"--scale", "-2", "80"}, Mode::REFUSED, nullptr, 0, "\"-2\""},
        {{"--scale", "+2", "80"}, Mode::REFUSED, nullptr, 0, "\"+2\""},
        {{"--scale", "two", "80"}, Mode::REFUSED, nullptr, 0, "\"two\""},
        {{"--scale", "2x", "80"}, Mode::REFUSED, nullptr, 0, "\"2x\""},
        {{"--scale", "", "80"}, Mode::REFUSED, nullptr, 0, "\"\""},
        {{"--scale", "99999999999", "80"}, Mode::REFUSED, nullptr, 0, "\"99999999999\""},
        {{"--scale", "2", "--scale", "9"}, Mode::REFUSED, nullptr, 0, "--scale is given twice"},
        {{"--scale", "9", "--scale", "2"}, Mode::REFUSED, nullptr, 0, "\"9\""},
        {{"--scale", "--scale", "2"}, Mode::REFUSED, nullptr, 0, "\"--scale\""},
        {{"80", "--scale"}, Mode::REFUSED, nullptr, 0, "--scale takes a whole number from 1 to 4"},
        {{"--scale"}, Mode::REFUSED, nullptr, 0, "--scale takes a whole number from 1 to 4"},
    });
}

// Help and version anywhere win over everything; an unknown "--" word or an option of the other
// mode refuses the line rather than being taken for the spot, the first wrong word being named.
TEST(CommandLine, HelpWinsAndWordsThatAreNoOptionAreRefused) {
    expectLines({
        {{"80", "--help"}, Mode::HELP},
        {{"-h", "80"}, Mode::HELP},
        {{"--transits", "80", "--version"}, Mode::VERSION},
        {{"--scale", "9", "-h"}, Mode::HELP},
        {{"--bogus", "--version"}, Mode::VERSION},
        {{"-display", "--help"}, Mode::HELP},
        {{"--scal", "2", "80"}, Mode::REFUSED, nullptr, 0, "\"--scal\" is not an option"},
        {{"80", "--bogus"}, Mode::REFUSED, nullptr, 0, "\"--bogus\""},
        {{"--"}, Mode::REFUSED, nullptr, 0, "\"--\""},
        // A refusal stays one line whatever the word holds.
        {{"--a\nb"}, Mode::REFUSED, nullptr, 0, "\"--a\\x0ab\" is not an option"},
        {{"--scale", "2\r"}, Mode::REFUSED, nullptr, 0, "not \"2\\x0d\""},
        {{"--from", "2026-12-20"}, Mode::REFUSED, nullptr, 0, "--from goes only with --transits"},
        {{"80", "--from"}, Mode::REFUSED, nullptr, 0, "--from goes only with --transits"},
        {{"--transits", "80", "--scale", "2"},
         Mode::REFUSED,
         nullptr,
         0,
         "--scale does not go with --transits"},
        {{"--scale", "2", "--transits", "80"},
         Mode::REFUSED,
         nullptr,
         0,
         "--scale does not go with --transits"},
        {{"--transits", "80", "--scal"}, Mode::REFUSED, nullptr, 0, "\"--scal\""},
        {{"--scale", "9", "--bogus"}, Mode::REFUSED, nullptr, 0, "\"9\""},
        {{"--bogus", "--scale", "9"}, Mode::REFUSED, nullptr, 0, "\"--bogus\""},
    });
    for (const char *refused : {"--scal", "--from"})
        EXPECT_NE(read({refused, "x"}).wrong.find("--help"), std::string::npos) << refused;
}

// -w with the place X's -geometry gives, each sign counting from its own edge; a place only for
// an ordinary window or a Wayland tile (not with -display), and only a place.
TEST(CommandLine, TheWindowedFaceAndItsPlace) {
    const struct {
        std::vector<const char *> args;
        const char *geometry; // null: refused when named is set, else none given
        const char *named;
    } cases[] = {
        {{"-w", "80"}, nullptr, nullptr},
        {{"80", "--windowed", "--scale", "2"}, nullptr, nullptr},
        {{"-w", "-geometry", "+10+20", "80"}, "+10+20", nullptr},
        {{"-geometry", "-0-5", "-w", "80"}, "-0-5", nullptr},
        {{"-w", "-geometry", "+10-20", "-geometry", "-3+4", "80"}, "-3+4", nullptr},
        // Without -w, the Wayland tile's place, which the applet judges; with -display, refused.
        {{"-geometry", "+10+20", "80"}, "+10+20", nullptr},
        {{"-geometry", "+10+20", "-display", ":1", "80"}, nullptr, "-geometry goes only with -w"},
        {{"-w", "-geometry", "10x10", "80"}, nullptr, "not \"10x10\""},
        {{"-w", "-geometry", "64x64+10+20", "80"}, nullptr, "\"64x64+10+20\""},
        {{"-w", "-geometry", "+a+b", "80"}, nullptr, "\"+a+b\""},
        {{"-w", "-geometry", "+10", "80"}, nullptr, "\"+10\""},
        {{"-w", "-geometry", "+10+20+", "80"}, nullptr, "\"+10+20+\""},
        {{"-w", "-geometry", "++10+20", "80"}, nullptr, "\"++10+20\""},
        {{"-w", "-geometry", "+99999999999+0", "80"}, nullptr, "\"+99999999999+0\""},
        {{"-w", "-geometry"}, nullptr, "-geometry needs a position, +X+Y"},
        {{"-w", "--transits", "80"}, nullptr, "-w does not go with --transits"},
        {{"--transits", "80", "-geometry", "+1+1"}, nullptr, "-geometry does not go"},
    };
    for (const auto &c : cases) {
        const CommandLine got = read(c.args);
        const std::string line = joined(c.args);
        if (c.named) {
            ASSERT_EQ(static_cast<int>(got.mode), static_cast<int>(Mode::REFUSED)) << line;
            EXPECT_NE(got.wrong.find(c.named), std::string::npos) << line << ": " << got.wrong;
            continue;
        }
        ASSERT_EQ(static_cast<int>(got.mode), static_cast<int>(Mode::APPLET)) << line << got.wrong;
        EXPECT_EQ(got.windowed, joined(c.args).find("-w") != std::string::npos) << line;
        EXPECT_EQ(got.spot.longitude, 80) << line;
        if (c.geometry) {
            EXPECT_STREQ(got.geometry, c.geometry) << line;
        } else {
            EXPECT_EQ(got.geometry, nullptr) << line;
        }
    }
    EXPECT_FALSE(read({"80"}).windowed);
}

// The transit list's longitude is read as the face reads it and folded into a turn; the plain
// words, wherever they stand, are the longitude and then the days, 2 when there is none, so that
// a number given as a longitude is never taken for the days; -display is taken and left unused.
TEST(CommandLine, TheTransitListsLongitudeDaysAndStart) {
    const struct {
        std::vector<const char *> args;
        double longitude; // -1: none given
        int days;
        bool fromGiven;
        std::time_t from;
    } cases[] = {
        {{"--transits", "80"}, 80, 2, false, 0},
        {{"--transits"}, -1, 2, false, 0},
        {{"--transits", "--moons", "7"}, 7, 2, false, 0},
        {{"--transits", "-display", ":5"}, -1, 2, false, 0},
        {{"--transits", "--from", "2000-01-01T12:00", "1"}, 1, 2, true, 946728000},
        {{"--transits", "--from", "2026-01-01", "80"}, 80, 2, true, 1767225600},
        {{"80", "--transits", "3"}, 80, 3, false, 0},
        {{"--transits", "-10"}, 350, 2, false, 0},
        {{"--transits", "440", "3"}, 80, 3, false, 0},
        {{"--transits", "-280", "366"}, 80, 366, false, 0},
        {{"--transits", "+80", "1"}, 80, 1, false, 0},
        {{"0", "--transits", "3"}, 0, 3, false, 0},
        {{"-display", ":5", "--transits", "80", "1"}, 80, 1, false, 0},
        {{"--from", "2000-01-01T12:00", "--transits", "180"}, 180, 2, true, 946728000},
        {{"--transits", "359", "--from", "2024-02-29"}, 359, 2, true, 1709164800},
        // Tenths and halves, as observers give them, folded too.
        {{"--transits", "80.5"}, 80.5, 2, false, 0},
        {{"--transits", "-280.25", "1"}, 79.75, 1, false, 0},
    };
    for (const auto &c : cases) {
        const CommandLine got = read(c.args);
        const std::string line = joined(c.args);
        ASSERT_EQ(static_cast<int>(got.mode), static_cast<int>(Mode::TRANSITS))
            << line << got.wrong;
        EXPECT_EQ(got.spot.from == SpotFrom::LINE, c.longitude >= 0) << line;
        if (c.longitude >= 0) {
            EXPECT_EQ(got.spot.longitude, c.longitude) << line;
        }
        EXPECT_EQ(got.days, c.days) << line;
        EXPECT_EQ(got.fromWord != nullptr, c.fromGiven) << line;
        if (c.fromGiven) {
            EXPECT_EQ(got.from, c.from) << line;
        }
    }
}

// A place is two decimal numbers within the globe; refusals are in the transit list's tests.
TEST(CommandLine, APlaceIsTwoDecimalNumbers) {
    const struct {
        const char *text;
        double latitude, longitude;
    } cases[] = {
        {"52.52,13.40", 52.52, 13.40},
        {"-33.9,18.4", -33.9, 18.4},
        {"+52,-0.5", 52, -0.5},
        {"90,-180", 90, -180},
        {"-90,180", -90, 180},
        {".5,1.", 0.5, 1},
        {"0,0", 0, 0},
        {"-0.0,007", 0, 7},
    };
    for (const auto &c : cases) {
        const CommandLine got = read({"--transits", "80", "--at", c.text});
        ASSERT_EQ(static_cast<int>(got.mode), static_cast<int>(Mode::TRANSITS))
            << c.text << ": " << got.wrong;
        EXPECT_TRUE(got.atGiven);
        EXPECT_DOUBLE_EQ(got.latitude, c.latitude) << c.text;
        EXPECT_DOUBLE_EQ(got.longitude, c.longitude) << c.text;
    }
    EXPECT_FALSE(read({"--transits", "80"}).atGiven);
}

} // namespace
