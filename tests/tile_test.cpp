// SPDX-License-Identifier: GPL-2.0-or-later
// The face as a Wayland desk's own tile, on compositors' headless backends: read back with grim
// at a frozen moment, at its corner, larger, on an output of scale 2; out of the way of the
// keyboard and the pointer; made anew when its output goes; ended with one line when the
// compositor goes; and, on a compositor without the layer shell, the window through X or one
// line that says what is missing.
#include <gtest/gtest.h>

#include "face_model.h"
#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"
#include "waiting.h"
#include "wayland_session.h"
#include "window_tree.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480; // the sway session's output

// Width and height of a PNG file, from its header; 0 when it cannot be read.
std::pair<int, int> pngSize(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char *>(header), sizeof header)) return {0, 0};
    auto word = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {word(16), word(20)};
}

// What the screen shows at (x, y) unlike the face at the millennium with spot 150, every face
// pixel a block of pixelScale: the panel exact, and around it, outside the shape, what is
// beneath the tile (the screen's colour at its middle, where nothing else is); empty when the
// tile is all that. With windows beneath, the panel alone. A negative x counts from the
// picture's right edge.
std::string tileDifference(const std::string &picture, int x, int y, int pixelScale,
                           bool nothingBeneath) {
    const auto [width, height] = pngSize(picture);
    if (width == 0) return "no picture";
    if (x < 0) x += width;
    const int side = FACE_SIZE * pixelScale;
    if (x + side > width || y + side > height) return "the tile would be off the picture";
    const Face got = readPngFace(picture, x, y, side);
    if (std::string wrong = firstPanelDifference(got, enlarged(millenniumFace(), pixelScale));
        !wrong.empty())
        return "in the panel, " + wrong;
    if (!nothingBeneath) return "";
    const Rgb beneath = readPngFace(picture, width / 2, height / 2, 1).at(0, 0);
    for (int j = 0; j < side; j++)
        for (int i = 0; i < side; i++) {
            const int faceX = i / pixelScale, faceY = j / pixelScale;
            const bool outside = faceX < 4 || faceY < 4 || faceX > 59 || faceY > 59;
            if (outside && got.at(i, j) != beneath)
                return "outside the shape, (" + std::to_string(i) + "," + std::to_string(j) +
                       ") is not clear";
        }
    return "";
}

// Waits until the tile is at (x, y) of the picture of the output, or of the whole screen without
// one, as tileDifference judges it; what it last showed otherwise.
std::string waitForTile(const WaylandSession &s, Child &applet, int x, int y, int pixelScale,
                        const std::string &output = "", bool nothingBeneath = true) {
    std::string problem = "not shown";
    waitUntil(30, [&] {
        if (waitForExit(applet, 0) != -1) {
            problem = "the applet ended: " + readAll(applet.err);
            return true;
        }
        problem = tileDifference(grabScreen(s, output), x, y, pixelScale, nothingBeneath);
        return problem.empty();
    });
    return problem;
}

// Reads what the applet says on standard error, without waiting for its end, into said until
// said holds until; whether it came within seconds.
bool readUntil(Child &applet, std::string &said, const std::string &until, double seconds = 30) {
    fcntl(applet.err, F_SETFL, O_NONBLOCK);
    return waitUntil(seconds, [&] {
        char buffer[4096];
        for (ssize_t n; (n = read(applet.err, buffer, sizeof buffer)) > 0;) said.append(buffer, n);
        return said.find(until) != std::string::npos;
    });
}

// How many times what stands in text.
int occurrences(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// Ends an applet started in a session and gives what it said on standard error.
std::string endApplet(Child &applet) {
    kill(applet.pid, SIGTERM);
    waitForExit(applet, 30);
    return readAll(applet.err);
}

// Kills a compositor and what runs it.
void killCompositor(const WaylandSession &s) {
    kill(s.server.pid, SIGKILL);
}

// The text of sway's tree between the focused node's "focused": true and the next node's.
std::string focusedNode(const WaylandSession &s) {
    const std::string tree = inSession(s, {"swaymsg", "-t", "get_tree"});
    const size_t at = tree.find("\"focused\": true");
    if (at == std::string::npos) return "";
    return tree.substr(at, tree.find("\"focused\":", at + 1) - at);
}

class SwayTile : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = missingPrograms({"sway", "swaymsg", "grim"});
            !missing.empty()) {
            ASSERT_FALSE(std::getenv("CI")) << missing;
            GTEST_SKIP() << missing << " (Debian: sway grim)";
        }
        ASSERT_EQ(startSession(wayland, "sway",
                               "output HEADLESS-1 resolution " + std::to_string(SCREEN_WIDTH) +
                                   "x" + std::to_string(SCREEN_HEIGHT) + "\nxwayland disable\n"),
                  "");
    }

    void TearDown() override { killDescendants(); }

    std::string swaymsg(std::vector<std::string> args) {
        args.insert(args.begin(), "swaymsg");
        return inSession(wayland, args);
    }

    WaylandSession wayland;
};

// Where the tile stands and how large, as the line and the output's scale ask: grim reads the
// output at its own scale, so that a tile on an output of scale 2 is twice as large there.
TEST_F(SwayTile, ShowsTheExactFaceAtItsCorner) {
    struct Case {
        std::vector<std::string> args;
        int outputScale;
        int x, y, pixelScale; // in the picture
    };
    const Case cases[] = {
        {{"150"}, 1, SCREEN_WIDTH - 64, 0, 1},
        {{"-geometry", "+10+20", "150"}, 1, 10, 20, 1},
        {{"-geometry", "-5-7", "150"}, 1, SCREEN_WIDTH - 64 - 5, SCREEN_HEIGHT - 64 - 7, 1},
        {{"--scale", "2", "150"}, 1, SCREEN_WIDTH - 128, 0, 2},
        {{"-geometry", "+10+20", "150"}, 2, 20, 40, 2},
        {{"--scale", "2", "-geometry", "-0-0", "150"},
         2,
         SCREEN_WIDTH - 256,
         SCREEN_HEIGHT - 256,
         4},
    };
    for (const Case &c : cases) {
        std::string said = "vandrel";
        for (const std::string &a : c.args) said += " " + a;
        said += " at output scale " + std::to_string(c.outputScale);
        swaymsg({"output", "HEADLESS-1", "scale", std::to_string(c.outputScale)});
        // The protocol as the applet speaks it: a renderer that enlarged a buffer drawn at scale 1
        // might blur it, which this one would not show.
        Child applet = startApplet(wayland, c.args, {"WAYLAND_DEBUG=client"});
        EXPECT_EQ(waitForTile(wayland, applet, c.x, c.y, c.pixelScale), "") << said;
        const std::string debug = endApplet(applet);
        const std::string side = std::to_string(64 * c.pixelScale);
        // One buffer, drawn once at the output's scale from the first frame on: the clock is
        // frozen, and the compositor saying which output the tile is on changes nothing.
        EXPECT_EQ(occurrences(debug, "create_buffer("), 1) << said;
        EXPECT_EQ(occurrences(debug, ", 0, " + side + ", " + side + ", "), 1) << said;
        EXPECT_EQ(occurrences(debug, "attach("), 1) << said;
        const std::string scale = "set_buffer_scale(" + std::to_string(c.outputScale) + ")";
        EXPECT_EQ(occurrences(debug, scale), 1) << said;
        // Nothing else on standard error than the protocol's lines.
        for (size_t line = 0; line < debug.size(); line = debug.find('\n', line) + 1)
            EXPECT_EQ(debug[line], '[') << said << ": " << debug.substr(line, 80);
    }
}

// The keyboard stays with the window that had it, and a click on the tile reaches the window
// beneath, which sway then gives the focus to.
TEST_F(SwayTile, LeavesTheKeyboardAndThePointerToTheWindows) {
    if (const std::string missing = missingPrograms({"weston-flower", "weston-clickdot"});
        !missing.empty()) {
        ASSERT_FALSE(std::getenv("CI")) << missing;
        GTEST_SKIP() << missing << " (Debian: weston)";
    }
    // Side by side: the flower on the left, the other on the right, under the tile's corner.
    swaymsg({"exec", "weston-flower"});
    ASSERT_TRUE(waitUntil(
        30, [&] { return focusedNode(wayland).find("weston.flower") != std::string::npos; }));
    swaymsg({"exec", "weston-clickdot"});
    ASSERT_TRUE(
        waitUntil(30, [&] { return focusedNode(wayland).find("clickdot") != std::string::npos; }));
    swaymsg({"focus", "left"});
    ASSERT_TRUE(waitUntil(
        30, [&] { return focusedNode(wayland).find("weston.flower") != std::string::npos; }));

    Child applet = startApplet(wayland, {"150"});
    ASSERT_EQ(waitForTile(wayland, applet, SCREEN_WIDTH - 64, 0, 1, "", false), "");
    EXPECT_NE(focusedNode(wayland).find("weston.flower"), std::string::npos)
        << "the tile took the focus";
    // Below the right window's title bar, inside the tile's panel.
    swaymsg({"seat", "-", "cursor", "set", std::to_string(SCREEN_WIDTH - 30), "45"});
    swaymsg({"seat", "-", "cursor", "press", "button1"});
    swaymsg({"seat", "-", "cursor", "release", "button1"});
    EXPECT_TRUE(waitUntil(10, [&] {
        return focusedNode(wayland).find("clickdot") != std::string::npos;
    })) << "the click did not reach the window beneath the tile";
    EXPECT_EQ(endApplet(applet), "");
}

TEST_F(SwayTile, EndsWithOneLineWhenTheCompositorGoes) {
    Child applet = startApplet(wayland, {"150"});
    ASSERT_EQ(waitForTile(wayland, applet, SCREEN_WIDTH - 64, 0, 1), "");
    killCompositor(wayland);
    const int status = waitForExit(applet, 30);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readAll(applet.err),
              "vandrel: lost the connection to the Wayland compositor " + wayland.wayland + "\n");
}

// An output that goes closes the tile's surface: it is made anew on one that is left, and when
// none is, on the next that comes.
TEST_F(SwayTile, ComesBackWhenItsOutputGoes) {
    // sway 1.7 cannot take a headless output away; 1.8 added "unplug".
    if (inSession(wayland, {"sway", "--version"}).find("sway version 1.7") != std::string::npos)
        GTEST_SKIP() << "sway 1.7 cannot remove a headless output";
    swaymsg({"create_output"});
    swaymsg({"focus", "output", "HEADLESS-1"});
    Child applet = startApplet(wayland, {"150"});
    // Its top right corner, whatever the output's size.
    ASSERT_EQ(waitForTile(wayland, applet, -64, 0, 1, "HEADLESS-1"), "");
    swaymsg({"output", "HEADLESS-1", "unplug"});
    EXPECT_EQ(waitForTile(wayland, applet, -64, 0, 1, "HEADLESS-2"), "");
    swaymsg({"output", "HEADLESS-2", "unplug"});
    swaymsg({"create_output"});
    EXPECT_EQ(waitForTile(wayland, applet, -64, 0, 1, "HEADLESS-3"), "");
    EXPECT_EQ(waitForExit(applet, 0), -1) << "the applet ended: " << readAll(applet.err);
}

// --output puts the tile on the output it names rather than the focused one, and a name that no
// output has ends it with a line that says which there are; margins that put the tile beyond the
// output's edges, where the compositor would leave it unseen, are said.
TEST_F(SwayTile, GoesOnTheOutputItIsToldOrSaysWhy) {
    swaymsg({"create_output"});
    swaymsg({"focus", "output", "HEADLESS-1"});
    Child applet = startApplet(wayland, {"--output", "HEADLESS-2", "150"});
    EXPECT_EQ(waitForTile(wayland, applet, -64, 0, 1, "HEADLESS-2"), "");
    EXPECT_EQ(endApplet(applet), "");

    Child unknown = startApplet(wayland, {"--output", "DP-9", "150"});
    const int status = waitForExit(unknown, 30);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readAll(unknown.err), "vandrel: no output is called DP-9 on this compositor (there "
                                    "are HEADLESS-1, HEADLESS-2)\n");

    Child far = startApplet(wayland, {"-geometry", "+700+0", "--output", "HEADLESS-1", "150"});
    std::string said;
    readUntil(far, said, "\n");
    EXPECT_EQ(said, "vandrel: -geometry +700+0 puts the tile beyond the edges of the output "
                    "HEADLESS-1: it cannot be seen\n");
    EXPECT_EQ(waitForExit(far, 0), -1) << "the applet ended";
}

// A scale that changes on an output that does not hold the tile draws nothing; on the one that
// holds it, the tile is drawn again, once, at the new scale.
TEST_F(SwayTile, OnlyItsOwnOutputsScaleDrawsItAgain) {
    swaymsg({"create_output"});
    Child applet =
        startApplet(wayland, {"--output", "HEADLESS-1", "150"}, {"WAYLAND_DEBUG=client"});
    ASSERT_EQ(waitForTile(wayland, applet, -64, 0, 1, "HEADLESS-1"), "");
    std::string said;
    // The other output's new scale, taken in a pass that would have drawn had it mattered.
    swaymsg({"output", "HEADLESS-2", "scale", "2"});
    ASSERT_TRUE(readUntil(applet, said, ".scale(2)")) << said;
    swaymsg({"output", "HEADLESS-1", "scale", "2"});
    EXPECT_EQ(waitForTile(wayland, applet, -128, 0, 2, "HEADLESS-1"), "");
    ASSERT_TRUE(readUntil(applet, said, "set_buffer_scale(2)"));
    said += endApplet(applet);
    EXPECT_EQ(occurrences(said, "attach("), 2) << said;
    EXPECT_EQ(occurrences(said, "set_buffer_scale(1)"), 1);
    EXPECT_EQ(occurrences(said, "set_buffer_scale(2)"), 1);
}

// labwc, the other compositor of Debian 13 that has the layer shell.
TEST(LabwcTile, ShowsTheExactFaceAtTheTopRight) {
    if (const std::string missing = missingPrograms({"labwc", "grim"}); !missing.empty()) {
        std::ifstream release("/etc/debian_version");
        int major = 0;
        release >> major;
        // Debian 12 has no labwc.
        ASSERT_FALSE(std::getenv("CI") && major >= 13) << missing;
        GTEST_SKIP() << missing << " (Debian 13: labwc grim)";
    }
    WaylandSession wayland;
    ASSERT_EQ(startSession(wayland, "labwc"), "");
    Child applet = startApplet(wayland, {"150"});
    EXPECT_EQ(waitForTile(wayland, applet, -64, 0, 1), "");
    EXPECT_EQ(endApplet(applet), "");
    killDescendants();
}

// Weston has no layer shell: the -w window through X when an X display answers, with a line that
// says why; one line and status 1 when none does.
TEST(WestonTile, FallsBackToXOrSaysWhatIsMissing) {
    if (const std::string missing = missingPrograms({"weston"}); !missing.empty()) {
        ASSERT_FALSE(std::getenv("CI")) << missing;
        GTEST_SKIP() << missing << " (Debian: weston)";
    }
    WaylandSession wayland;
    ASSERT_EQ(startSession(wayland, "weston"), "");

    Child alone = startApplet(wayland, {"150"});
    const int status = waitForExit(alone, 30);
    ASSERT_NE(status, -1) << "still running without X";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readAll(alone.err),
              "vandrel: this Wayland compositor does not offer the layer-shell protocol "
              "(zwlr_layer_shell_v1) for a tile, and no X display answers for a window: run it on "
              "a compositor that does (sway, labwc, Hyprland, KWin...) or with XWayland\n");

    Xvfb x = startXvfb();
    Child windowed = startApplet(wayland, {"150"}, {"DISPLAY=" + x.name});
    Display *display = XOpenDisplay(x.name.c_str());
    ASSERT_NE(display, nullptr);
    const Window window = findWindowByClass(display, "vandrel", 30);
    ASSERT_NE(window, None) << "no window on X: " << endApplet(windowed);
    EXPECT_EQ(faceWithin(display, window, millenniumFace(), 30), "");
    XCloseDisplay(display);
    EXPECT_EQ(endApplet(windowed),
              "vandrel: this Wayland compositor does not offer the layer-shell protocol "
              "(zwlr_layer_shell_v1): the face is shown in a window through X instead\n");
    killDescendants();
}

} // namespace
