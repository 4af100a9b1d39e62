// SPDX-License-Identifier: GPL-2.0-or-later
// scripts/run with no display: the applet docked in Openbox on a virtual display, pictured.
#include <gtest/gtest.h>

#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const Face MILLENNIUM_150 = millenniumFace();

TEST(Docking, RunScriptWithoutDisplayWritesTheDockTile) {
    TempDir home;
    std::string png = std::string(VANDREL_BUILD_DIR) + "/vandrel-dock.png";
    std::filesystem::remove(png);
    Child run = spawn({"bash", std::string(VANDREL_SOURCE_DIR) + "/scripts/run", "150"},
                      {"DISPLAY", std::string("FAKETIME=") + MILLENNIUM_NOON,
                       std::string("VANDREL_BUILD=") + VANDREL_BUILD_DIR, "HOME=" + home.path});
    int status = waitForExit(run, 120);
    std::string out = readAll(run.out), err = readAll(run.err);
    ASSERT_EQ(status, 0) << out << err;
    EXPECT_NE(out.find(png), std::string::npos) << out;
    ASSERT_GT(std::filesystem::file_size(png), 0u);
    EXPECT_EQ(firstPanelDifference(readPngFace(png), MILLENNIUM_150), "");
}

// A picture of anything but a docked tile would tell the user it works when it does not: an
// applet that ends, a window under its name that Openbox frames as an ordinary one, or a main
// window shown bare over its icon window, is a failure that says why and leaves no picture.
TEST(Docking, PreviewOfATileThatNeverDocksFailsWithoutAPicture) {
    const struct {
        std::vector<std::string> applet; // program, then its arguments
        const char *said;
    } cases[] = {
        {{"/bin/sh", "-c", "exit 1"}, "it ended before it was docked"},
        {{"xlogo", "-name", "vandrel"}, "it was not docked in Openbox"},
        {{VANDREL_HOSTILE, "bare-tile"}, "it was not docked in Openbox"},
    };
    for (const auto &c : cases) {
        Xvfb x = startXvfb("320x240x24");
        TempDir dir;
        std::string png = dir.path + "/tile.png";
        std::vector<std::string> argv = {
            "bash", std::string(VANDREL_SOURCE_DIR) + "/scripts/dock-preview", c.applet[0], png};
        argv.insert(argv.end(), c.applet.begin() + 1, c.applet.end());
        Child preview = spawn(argv, {"DISPLAY=" + x.name, "VANDREL_PREVIEW_SECONDS=5", "FAKETIME"});
        int status = waitForExit(preview, 120);
        std::string err = readAll(preview.err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
            << c.applet[0] << ": status " << status << "\n"
            << err;
        EXPECT_NE(err.find(std::string("vandrel: ") + c.said + "; no picture written"),
                  std::string::npos)
            << c.applet[0] << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(png)) << c.applet[0];
    }
}

} // namespace
