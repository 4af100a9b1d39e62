// SPDX-License-Identifier: GPL-2.0-or-later
// The built applet on a private Xvfb with its clock frozen: what its window shows, read back by
// a second client, against the picture assembled from the artwork's tables.
#include <gtest/gtest.h>

#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The applet's window as it settles: polled until it shows want, or for a few seconds. An
// argument "NAME" stands for the display's name.
std::string showsWithin(const std::string &when, std::vector<std::string> args, const Face &want,
                        const std::vector<std::string> &env = {}) {
    Xvfb x = startXvfb();
    for (std::string &a : args)
        if (a == "NAME") a = x.name;
    FrozenApplet app = startFrozenApplet(x, args, when, true, env);
    std::string difference = app.main ? faceWithin(app.display, app.main, want, 10) : "no window";
    if (waitForExit(app.process, 0) != -1) difference += " (the applet exited)";
    return difference;
}

TEST(EndToEnd, MillenniumNoonSpot150) {
    EXPECT_EQ(showsWithin(MILLENNIUM_NOON, {"150"}, millenniumFace()), "");
}

TEST(EndToEnd, SpotArgumentsOneTurnApartShowTheSameFace) {
    // 80 degrees against a central meridian of 115.4: 35.4 degrees, xi = 5, column 32.
    const Face want = composedFace(32, {}, "4.48114");
    for (const char *spot : {"80", "440", "-280"})
        EXPECT_EQ(showsWithin(NEW_YEAR_2024, {spot}, want), "") << "spot " << spot;
}

// The display option may come first, as X users type it; later arguments are ignored.
TEST(EndToEnd, TheSpotIsReadWhereverTheDisplayOptionStands) {
    const Face want = composedFace(32, {}, "4.48114");
    const std::vector<std::string> lines[] = {
        {"-display", "NAME", "80"}, {"80", "-display", "NAME"}, {"-display", "NAME", "80", "150"}};
    for (const auto &args : lines)
        EXPECT_EQ(showsWithin(NEW_YEAR_2024, args, want), "") << args[0] << " " << args[1];
}

// A larger tile is the same face with every pixel a block, wherever the option stands.
TEST(EndToEnd, ALargerScaleShowsTheFaceEnlarged) {
    const Face face = millenniumFace();
    const struct {
        std::vector<std::string> args;
        int scale;
    } cases[] = {
        {{"--scale", "2", "150"}, 2},
        {{"150", "--scale", "3"}, 3},
        {{"--scale", "1", "150"}, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(showsWithin(MILLENNIUM_NOON, c.args, enlarged(face, c.scale)), "")
            << "scale " << c.scale;
}

// A dated longitude is carried to the face's moment and rounded to the whole degree: each line
// carries the spot at 2000-01-01 12:00 to 150 to 155 degrees, where the marker stands in column
// 30 as at 150, and where the longitude as given would put it in another column or none.
TEST(EndToEnd, AMeasuredSpotIsCarriedByItsDriftToTheFacesMoment) {
    const std::vector<std::string> lines[] = {
        // 31.5 days, 1.035 months at 2 degrees a month: 150.07.
        {"--measured", "1999-12-01", "--drift", "2", "148"},
        // Backwards, 59.5 days from a later measurement: 151.14.
        {"--measured", "2000-03-01", "--drift", "3", "157"},
        // 61.5 days at the default 1.68 degrees a month: 150.39.
        {"--measured", "1999-11-01", "147"},
        // The options after the spot.
        {"148", "--drift", "2", "--measured", "1999-12-01"},
        // Carried back 913.125 days, 30 months, at 7 degrees a month past zero: -210, that is 150.
        {"--measured", "2002-07-02T15:00", "--drift", "7", "0"},
        // Tenths, as observers give them: 147.9 + 2.07 = 149.97, at 150; read as 147 the spot
        // would stand at 149, a column to the right.
        {"--measured", "1999-12-01", "--drift", "2", "147.9"},
    };
    for (const auto &args : lines)
        for (bool windowed : {false, true}) {
            std::vector<std::string> line = args;
            if (windowed) line.insert(line.begin(), "-w");
            std::string shown;
            for (const std::string &a : line) shown += " " + a;
            EXPECT_EQ(showsWithin(MILLENNIUM_NOON, line, millenniumFace()), "") << shown;
        }
}

// The spot file's report is the applet's when its line gives no longitude, or gives one only
// for want of a report: 148 on 1999-12-01 drifting 2 a month stands at 150 at the millennium, as
// on the command line above, where a bare 80 would leave the spot unmarked.
TEST(EndToEnd, TheSpotFilesReportWhenTheLineGivesNone) {
    TempDir config;
    std::filesystem::create_directories(config.path + "/vandrel");
    std::ofstream(config.path + "/vandrel/spot")
        << "longitude = 148\nmeasured = 1999-12-01\ndrift = 2\n";
    const std::vector<std::string> lines[] = {{}, {"-w"}, {"--unless-saved", "80"}};
    for (const auto &args : lines)
        EXPECT_EQ(showsWithin(MILLENNIUM_NOON, args, millenniumFace(),
                              {"XDG_CONFIG_HOME=" + config.path}),
                  "")
            << args.size();
}

} // namespace
