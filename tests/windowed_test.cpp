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

// sway, a Wayland desk, on its headless backend with XWayland. It will not run as root, so a
// test run as root runs it as a user made for the purpose.
class Sway : public testing::Test {
  protected:
    static constexpr const char *USER = "vandrel-test";

    void SetUp() override {
        adoptOrphans();
        for (const char *program : {"sway", "swaymsg", "grim", "Xwayland"})
            if (std::system((std::string("command -v ") + program + " >/dev/null").c_str()) != 0) {
                ASSERT_FALSE(std::getenv("CI")) << program << " is not installed";
                GTEST_SKIP() << program << " is not installed (Debian: sway xwayland grim)";
            }
        if (geteuid() == 0) {
            if (!getpwnam(USER)) {
                Child add = spawn({"useradd", "--system", "--no-create-home", "--shell",
                                   "/usr/sbin/nologin", USER});
                ASSERT_EQ(waitForExit(add, 30), 0) << readAll(add.err);
            }
            const passwd *user = getpwnam(USER);
            ASSERT_NE(user, nullptr);
            ASSERT_EQ(chown(runtime.path.c_str(), user->pw_uid, user->pw_gid), 0);
            as = {"runuser", "-u", USER, "--"};
        }
        chmod(runtime.path.c_str(), 0700);
        std::ofstream(runtime.path + "/config") << "output HEADLESS-1 resolution 640x480\n";
        chmod((runtime.path + "/config").c_str(), 0644);
        writeLauncher();
        // Whether the session's user can run it at all, before sway is asked to.
        Child probe = spawn(withUser({runtime.path + "/vandrel", "--version"}));
        const std::string probeErr = readAll(probe.err);
        if (waitForExit(probe, 30) != 0)
            FAIL() << "the applet copied to " << runtime.path << " cannot be run as " << who()
                   << ": " << probeErr.substr(0, probeErr.find('\n'));
        sway = spawn(withUser({"env", "-i", "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                               "XDG_RUNTIME_DIR=" + runtime.path, "WLR_BACKENDS=headless",
                               "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "sh", "-c",
                               "exec sway -c \"$0\" 2>\"$1\"", runtime.path + "/config",
                               runtime.path + "/sway.log"}),
                     {}, false);
        if (!waitUntil(30, [&] {
                return !(socket = find("sway-ipc.")).empty() || waitForExit(sway, 0) != -1;
            }))
            FAIL() << "sway did not start within 30 s as " << who();
        if (socket.empty())
            FAIL() << "sway ended at start as " << who() << ": "
                   << lastLine(runtime.path + "/sway.log");
        ASSERT_TRUE(waitUntil(30, [&] { return !(wayland = find("wayland-")).empty(); }));
    }

    void TearDown() override { killDescendants(); }

    std::string who() const { return as.empty() ? "this test's user" : USER; }

    std::vector<std::string> withUser(std::vector<std::string> argv) const {
        argv.insert(argv.begin(), as.begin(), as.end());
        return argv;
    }

    // The applet under the name "vandrel", so that its class is that, on the frozen clock, with
    // the sanitizers' options of this test, which sway's clean environment would not pass on.
    // The session's user may not be able to enter the folders of the build (a checkout in a home
    // of mode 0700), so the applet and the files the options name are copied to the runtime
    // folder, which is that user's.
    void writeLauncher() {
        namespace fs = std::filesystem;
        const std::string applet = runtime.path + "/vandrel-applet";
        fs::copy_file(builtVandrel(), applet);
        chmod(applet.c_str(), 0755);
        std::ofstream launcher(runtime.path + "/vandrel");
        launcher << "#!/bin/bash\n";
        for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            const char *set = std::getenv(name);
            if (!set) continue;
            std::string value = set;
            const std::string key = "suppressions=";
            if (const size_t at = value.find(key); at != std::string::npos) {
                const size_t from = at + key.size(), to = value.find(':', from);
                const std::string copy = runtime.path + "/" + name + ".supp";
                fs::copy_file(value.substr(from, to - from), copy);
                chmod(copy.c_str(), 0644);
                value.replace(from, to == std::string::npos ? to : to - from, copy);
            }
            launcher << "export " << name << "='" << value << "'\n";
        }
        launcher << "export LD_PRELOAD=" << fakeTimeLibrary() << " FAKETIME='" << MILLENNIUM_NOON
                 << "' TZ=UTC\nexec -a vandrel " << applet << " \"$@\"\n";
        launcher.close();
        chmod((runtime.path + "/vandrel").c_str(), 0755);
    }

    // The last line that a file holds, or what it lacks.
    static std::string lastLine(const std::string &path) {
        std::ifstream in(path);
        std::string line, last = "(nothing in " + path + ")";
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    }

    // The first entry of the runtime folder whose name begins with prefix and is no lock.
    std::string find(const std::string &prefix) {
        std::error_code ignored;
        for (const auto &entry : std::filesystem::directory_iterator(runtime.path, ignored)) {
            const std::string name = entry.path().filename();
            if (name.rfind(prefix, 0) == 0 && name.find(".lock") == std::string::npos)
                return entry.path();
        }
        return "";
    }

    // A program of the user's session; its standard output.
    std::string session(std::vector<std::string> args) {
        std::vector<std::string> argv = {"env", "XDG_RUNTIME_DIR=" + runtime.path,
                                         "WAYLAND_DISPLAY=" + wayland, "SWAYSOCK=" + socket};
        argv.insert(argv.end(), args.begin(), args.end());
        Child program = spawn(withUser(argv));
        std::string out = readAll(program.out);
        waitForExit(program, 30);
        return out;
    }

    TempDir runtime;
    std::vector<std::string> as; // how to run as the session's user
    Child sway;
    std::string socket, wayland;
};

// One number of a JSON object, "name": N, in text from at.
int numberAfter(const std::string &text, size_t at, const std::string &name) {
    const size_t key = text.find("\"" + name + "\":", at);
    return key == std::string::npos ? -1 : std::atoi(text.c_str() + key + name.size() + 3);
}

TEST_F(Sway, FloatsTheWindowAtItsSizeWithTheExactFace) {
    for (int scale : {1, 2}) {
        const std::string log = runtime.path + "/applet.log";
        session({"swaymsg", "exec",
                 runtime.path + "/vandrel -w --scale " + std::to_string(scale) + " 150 2>" + log});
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
            const std::string picture = runtime.path + "/screen.png";
            session({"grim", picture});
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
