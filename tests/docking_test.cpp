// SPDX-License-Identifier: GPL-2.0-or-later
// scripts/picture's dock, which scripts/run uses without a display: the applet docked in Openbox
// on a virtual display, pictured.
#include <gtest/gtest.h>

#include "face_pictures.h"
#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string FACES = std::string(VANDREL_SOURCE_DIR) + "/tests/faces/";

// What tests/faces/ keeps for the scripts is what the model draws, to the last pixel, and its
// list of moments is the tests' own.
TEST(Docking, KeptPicturesAreTheModelsFaces) {
    std::ifstream listed(FACES + "moments");
    std::vector<std::string> lines;
    for (std::string line; std::getline(listed, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    ASSERT_EQ(lines.size(), std::size(FACE_PICTURES));
    for (size_t k = 0; k < lines.size(); k++) {
        const FacePicture &p = FACE_PICTURES[k];
        EXPECT_EQ(lines[k], std::string(p.file) + " " + p.moment + " " + p.spot);
        const Face kept = readPngFace(FACES + p.file), want = p.face();
        EXPECT_TRUE(kept.pixels == want.pixels)
            << p.file << " is not the model's face; face_pictures writes it anew";
    }
}

// At a moment with the spot and satellites on the face and at one with neither, the bare face:
// the picture is the tile's, taken once it shows the face, whatever the moment.
TEST(Docking, PreviewPicturesTheDockedTileAtEitherMoment) {
    for (const FacePicture &p : FACE_PICTURES) {
        TempDir dir;
        const std::string png = dir.path + "/tile.png";
        Child preview = spawn({"bash", std::string(VANDREL_SOURCE_DIR) + "/scripts/picture", "dock",
                               png, builtVandrel(), p.spot},
                              {"DISPLAY", std::string("FAKETIME=") + p.moment});
        const int status = waitForExit(preview, 120);
        const std::string err = readAll(preview.err);
        ASSERT_EQ(status, 0) << p.moment << ": " << err;
        EXPECT_EQ(firstPanelDifference(readPngFace(png), p.face()), "") << p.moment;
    }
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
        TempDir dir;
        std::string png = dir.path + "/tile.png";
        std::vector<std::string> argv = {
            "bash", std::string(VANDREL_SOURCE_DIR) + "/scripts/picture", "dock", png, c.applet[0]};
        argv.insert(argv.end(), c.applet.begin() + 1, c.applet.end());
        Child preview = spawn(argv, {"DISPLAY", "VANDREL_PICTURE_SECONDS=5", "FAKETIME"});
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
