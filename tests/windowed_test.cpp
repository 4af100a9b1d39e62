// SPDX-License-Identifier: GPL-2.0-or-later
// The face in an ordinary window (-w), for desks that have no dock: on the window managers of
// such desks and on Openbox, then on a bare display, resized, closed and destroyed by others.
#include <gtest/gtest.h>

#include "desk_fixture.h"
#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"
#include "waiting.h"
#include "wayland_session.h"
#include "window_tree.h"

#include <X11/Xlib.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <X11/extensions/shape.h>
#include <sys/wait.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Windowed = Desks;

// Floating at its size, off the task bar, the face exact on the screen.
TEST_P(Windowed, ShowsTheExactFaceInAWindowOfItsOwn) {
    EXPECT_EQ(waitUntilShown(30), "");
    EXPECT_EQ(waitForExit(app, 0), -1) << "the applet ended";
}

using I3Close = Desks;

TEST_P(I3Close, ClosingItFromTheWindowManagerEndsItCleanly) {
    ASSERT_EQ(waitUntilShown(30), "");
    Child kill = spawn({"i3-msg", "[class=\"^vandrel$\"] kill"}, deskEnv());
    ASSERT_EQ(waitForExit(kill, 10), 0) << readAll(kill.err);
    const int status = waitForExit(app, 10);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readAll(app.err), "");
}

using Placed = Desks;

// -geometry +10+20 puts the window manager's frame there, as X programs' -geometry does.
TEST_P(Placed, AUserPositionPutsTheFrameThere) {
    ASSERT_EQ(waitUntilShown(30), "");
    const WindowInfo client = inspect(display, findWindowByClass(display, "vandrel", 0));
    ASSERT_GE(client.ancestors.size(), 2u) << "not framed";
    const WindowInfo frame = inspect(display, client.ancestors[client.ancestors.size() - 2]);
    EXPECT_EQ(frame.x, 10);
    EXPECT_EQ(frame.y, 20);
}

INSTANTIATE_TEST_SUITE_P(Matrix, Windowed, testing::ValuesIn(windowedDesks()), deskName);
INSTANTIATE_TEST_SUITE_P(Matrix, I3Close, testing::ValuesIn(desksNamed({"I3"})), deskName);
INSTANTIATE_TEST_SUITE_P(Matrix, Placed, testing::ValuesIn(desksNamed({"OpenboxAtAPlace"})),
                         deskName);

// The applet alone on a display, nothing managing its window: what others do to it arrives
// as they did it.
class Bare : public testing::Test {
  protected:
    void SetUp() override {
        x = startXvfb();
        applet = startFrozenApplet(x, {"-w", "150"});
        ASSERT_NE(applet.main, None);
        ASSERT_EQ(faceWithin(applet.display, applet.main, millenniumFace(), 10), "");
    }

    void sendMessage(Atom type, int format, long first) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = applet.main;
        e.xclient.message_type = type;
        e.xclient.format = format;
        e.xclient.data.l[0] = first;
        XSendEvent(applet.display, applet.main, False, NoEventMask, &e);
        XSync(applet.display, False);
    }

    Atom atom(const char *name) { return XInternAtom(applet.display, name, False); }

    Xvfb x;
    FrozenApplet applet;
};

// Made larger than the face, as a window manager or a user may: the face stays whole and exact
// in the middle, and the shape moves with it, so nothing else of the window shows.
TEST_F(Bare, AResizedWindowKeepsTheFaceInItsMiddle) {
    Child tool = spawn({"xdotool", "windowsize", std::to_string(applet.main), "100", "80"},
                       {"DISPLAY=" + x.name});
    ASSERT_EQ(waitForExit(tool, 10), 0);
    const int left = (100 - 64) / 2, top = (80 - 64) / 2;
    std::string difference = "never shown";
    ASSERT_TRUE(waitUntil(10, [&] {
        XWindowAttributes a;
        XGetWindowAttributes(applet.display, applet.main, &a);
        if (a.width != 100 || a.height != 80) return false;
        difference = firstPanelDifference(readFace(applet.display, applet.main, left, top),
                                          millenniumFace());
        return difference.empty();
    })) << difference;
    int count = 0, ordering;
    XRectangle *rectangles =
        XShapeGetRectangles(applet.display, applet.main, ShapeBounding, &count, &ordering);
    ASSERT_GT(count, 0);
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int i = 0; i < count; i++) {
        x0 = std::min<int>(x0, rectangles[i].x);
        y0 = std::min<int>(y0, rectangles[i].y);
        x1 = std::max<int>(x1, rectangles[i].x + rectangles[i].width);
        y1 = std::max<int>(y1, rectangles[i].y + rectangles[i].height);
    }
    XFree(rectangles);
    // The 56-pixel panel, four pixels in from the face's corner.
    EXPECT_EQ(x0, left + 4);
    EXPECT_EQ(y0, top + 4);
    EXPECT_EQ(x1, left + 60);
    EXPECT_EQ(y1, top + 60);
}

TEST_F(Bare, TheWindowManagersCloseRequestEndsItWithStatusZero) {
    sendMessage(atom("WM_PROTOCOLS"), 32, atom("WM_DELETE_WINDOW"));
    const int status = waitForExit(applet.process, 10);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readAll(applet.process.err), "");
}

// Only the close request counts; a made-up resize moves nothing.
TEST_F(Bare, OtherMessagesAndMadeUpResizesChangeNothing) {
    sendMessage(atom("WM_PROTOCOLS"), 32, atom("WM_TAKE_FOCUS"));
    sendMessage(atom("WM_PROTOCOLS"), 8, atom("WM_DELETE_WINDOW"));
    sendMessage(atom("WM_DELETE_WINDOW"), 32, atom("WM_DELETE_WINDOW"));
    sendMessage(atom("_NET_CLOSE_WINDOW"), 32, 0);
    XEvent e = {};
    e.xconfigure.type = ConfigureNotify;
    e.xconfigure.event = e.xconfigure.window = applet.main;
    e.xconfigure.width = e.xconfigure.height = 1000;
    XSendEvent(applet.display, applet.main, False, StructureNotifyMask, &e);
    XSync(applet.display, False);
    // Two passes: the first may only have read them.
    ASSERT_TRUE(repaintedWithin(applet.display, applet.main, 10));
    ASSERT_TRUE(repaintedWithin(applet.display, applet.main, 10));
    EXPECT_EQ(faceWithin(applet.display, applet.main, millenniumFace(), 10), "");
    EXPECT_EQ(waitForExit(applet.process, 0), -1) << "the applet stopped";
}

TEST_F(Bare, ItsWindowDestroyedByAnotherClientEndsItWithOneLine) {
    XDestroyWindow(applet.display, applet.main);
    XSync(applet.display, False);
    const int status = waitForExit(applet.process, 10);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readAll(applet.process.err),
              builtVandrel() + ": its window was destroyed by another X client\n");
}

// sway, a Wayland desk, on its headless backend with XWayland.
class Sway : public testing::Test {
  protected:
    void SetUp() override {
        if (const std::string missing = missingPrograms({"sway", "swaymsg", "grim", "Xwayland"});
            !missing.empty()) {
            ASSERT_FALSE(std::getenv("CI")) << missing;
            GTEST_SKIP() << missing << " (Debian: sway xwayland grim)";
        }
        const std::string wrong =
            startSession(wayland, "sway", "output HEADLESS-1 resolution 640x480\n");
        ASSERT_EQ(wrong, "");
    }

    void TearDown() override { killDescendants(); }

    std::string session(std::vector<std::string> args) { return inSession(wayland, args); }

    WaylandSession wayland;
};

// One number of a JSON object, "name": N, in text from at.
int numberAfter(const std::string &text, size_t at, const std::string &name) {
    const size_t key = text.find("\"" + name + "\":", at);
    return key == std::string::npos ? -1 : std::atoi(text.c_str() + key + name.size() + 3);
}

TEST_F(Sway, FloatsTheWindowAtItsSizeWithTheExactFace) {
    for (int scale : {1, 2}) {
        const std::string log = wayland.runtime.path + "/applet.log";
        session({"swaymsg", "exec",
                 wayland.runtime.path + "/vandrel -w --scale " + std::to_string(scale) + " 150 2>" +
                     log});
        const int side = 64 * scale;
        const Face want = enlarged(millenniumFace(), scale);
        std::string problem = "no window in sway's tree";
        waitUntil(30, [&] {
            const std::string tree = session({"swaymsg", "-r", "-t", "get_tree"});
            const size_t named = tree.find("\"class\": \"vandrel\"");
            if (named == std::string::npos) {
                std::ifstream said(log);
                std::string line;
                if (std::getline(said, line)) problem = "no window in sway's tree; " + line;
                return false;
            }
            const size_t node = tree.rfind("\"type\":", named);
            const std::string floating = "\"type\": \"floating_con\"";
            if (tree.compare(node, floating.size(), floating) != 0) {
                problem = "the window is not floating: " + tree.substr(node, 30);
                return false;
            }
            const size_t rect = tree.find("\"rect\":", node),
                         inner = tree.find("\"window_rect\":", node);
            const int width = numberAfter(tree, inner, "width"),
                      height = numberAfter(tree, inner, "height");
            // sway, like i3, makes a floating window at least 75 pixels wide.
            if (width < side || width > std::max(side, 75) || height != side) {
                problem = "the window is " + std::to_string(width) + "x" + std::to_string(height);
                return false;
            }
            const int x =
                numberAfter(tree, rect, "x") + numberAfter(tree, inner, "x") + (width - side) / 2;
            const int y = numberAfter(tree, rect, "y") + numberAfter(tree, inner, "y");
            const std::string picture = grabScreen(wayland);
            problem = firstPanelDifference(readPngFace(picture, x, y, side), want);
            if (!problem.empty()) return false;
            // Beside the face the window shows its background, nothing left from before.
            const int left = x - (width - side) / 2;
            const Face around = readPngFace(picture, left, y, width);
            for (int j = 0; j < side; j++)
                for (int i = 0; i < width; i++)
                    if ((i < x - left || i >= x - left + side) && around.at(i, j) != BLACK) {
                        problem = "beside the face, (" + std::to_string(i) + "," +
                                  std::to_string(j) + ") is not black";
                        return false;
                    }
            return true;
        });
        EXPECT_EQ(problem, "") << "at scale " << scale;
        // Closed from sway, as a user would, before the next.
        session({"swaymsg", "[class=\"^vandrel$\"] kill"});
        ASSERT_TRUE(waitUntil(30, [&] {
            return session({"swaymsg", "-r", "-t", "get_tree"}).find("\"class\": \"vandrel\"") ==
                   std::string::npos;
        })) << "the window stayed";
    }
}

} // namespace
