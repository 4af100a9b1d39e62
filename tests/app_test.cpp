// SPDX-License-Identifier: GPL-2.0-or-later
// The applet as a process on a private Xvfb: its messages, exit statuses and event answers.
#include <gtest/gtest.h>

#include "applet_fixture.h"
#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"
#include "waiting.h"

#include <sys/wait.h>

#include <string>

namespace {

const char USAGE[] = "usage: vandrel <spot position>\n  spot position in lat. (e.g. 80)\n";

TEST(Applet, WithoutArgumentPrintsUsageAndFails) {
    Xvfb x = startXvfb();
    Child app = spawn({builtVandrel()}, {"DISPLAY=" + x.name});
    int status = waitForExit(app, 10);
    ASSERT_NE(status, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readAll(app.out), USAGE);
    EXPECT_EQ(readAll(app.err), "");
}

// Help and version answer with no display at all, wherever the display option stands.
TEST(Applet, HelpAndVersionAnswerWithoutADisplay) {
    const std::string help = std::string(USAGE) +
                             "  -display NAME  the X display to use, anywhere on the line\n"
                             "  --scale N      draw the tile N times larger, N from 1 to 4\n"
                             "  --transits LONGITUDE [DAYS] [--from YYYY-MM-DD[THH:MM]]\n"
                             "                 list when that System II longitude crosses "
                             "Jupiter's central\n"
                             "                 meridian over DAYS days (2 by default, up to "
                             "366), from now or\n"
                             "                 from the UTC date given, and exit; needs no "
                             "display\n"
                             "  -h, --help     print this help and exit\n"
                             "  --version      print the version and exit\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-h"}, help},
        {{"--help"}, help},
        {{"-display", ":917", "--help"}, help},
        {{"--help", "80"}, help},
        {{"--version"}, "vandrel " VANDREL_VERSION "\n"},
        {{"-display", ":917", "--version"}, "vandrel " VANDREL_VERSION "\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv = {builtVandrel()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Child app = spawn(argv, {"DISPLAY=:916"});
        int status = waitForExit(app, 10);
        ASSERT_NE(status, -1) << c.args[0];
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.args[0];
        EXPECT_EQ(readAll(app.out), c.out) << c.args[0];
        EXPECT_EQ(readAll(app.err), "") << c.args[0];
    }
}

// A scale it cannot draw stops it before it looks for a display: none is reachable here, and the
// one line on standard error is about the scale.
TEST(Applet, ABadScaleEndsItBeforeAnyWindowWithOneLine) {
    const std::string refused = ": --scale takes a whole number from 1 to 4";
    const struct {
        std::vector<std::string> args;
        std::string said; // after the program's name
    } cases[] = {
        {{"--scale", "0", "80"}, refused + ", not \"0\"\n"},
        {{"--scale", "5", "80"}, refused + ", not \"5\"\n"},
        {{"80", "--scale", "-2"}, refused + ", not \"-2\"\n"},
        {{"--scale", "two", "80"}, refused + ", not \"two\"\n"},
        {{"-display", ":917", "--scale", "2x", "80"}, refused + ", not \"2x\"\n"},
        {{"80", "--scale"}, refused + "\n"},
        {{"--scale"}, refused + "\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv = {builtVandrel()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Child app = spawn(argv, {"DISPLAY=:916"});
        int status = waitForExit(app, 10);
        ASSERT_NE(status, -1) << c.said;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.said;
        EXPECT_EQ(readAll(app.err), builtVandrel() + c.said);
        EXPECT_EQ(readAll(app.out), "") << c.said;
    }
}

TEST(Applet, UnreachableDisplayIsFatalBeforeTheArgumentTest) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string shown; // the display name as the message gives it
    } cases[] = {
        {{"-display", ":917", "80"}, {}, ":917"},
        {{"-display", ":917"}, {}, ":917"},
        {{"80"}, {"DISPLAY=:918"}, ":918"},
        {{"80", "-display", ":1", "-display"}, {"DISPLAY=:919"}, ":919"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> argv = {builtVandrel()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Child app = spawn(argv, c.env);
        int status = waitForExit(app, 10);
        ASSERT_NE(status, -1);
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(readAll(app.err), builtVandrel() + ": can't open display " + c.shown + "\n");
        EXPECT_EQ(readAll(app.out), "");
    }
}

class RunningApplet : public FrozenAppletTest {
  protected:
    void SetUp() override {
        FrozenAppletTest::SetUp();
        if (HasFatalFailure()) return;
        // Somewhere else for the focus to be, so that any change of focus shows.
        elsewhere = XCreateSimpleWindow(applet.display, DefaultRootWindow(applet.display), 200, 200,
                                        50, 50, 0, 0, 0);
        XMapWindow(applet.display, elsewhere);
        XSync(applet.display, False);
        sleepSeconds(0.2);
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Child tool = spawn(args, {"DISPLAY=" + x.name});
        ASSERT_EQ(waitForExit(tool, 10), 0);
        sleepSeconds(0.2); // a few passes of the applet's loop
    }

    void focusElsewhere() {
        XSetInputFocus(applet.display, elsewhere, RevertToNone, CurrentTime);
        XSync(applet.display, False);
    }

    void expectFocus(Window want, int revertWant) {
        Window focus;
        int revert;
        XGetInputFocus(applet.display, &focus, &revert);
        EXPECT_EQ(focus, want);
        EXPECT_EQ(revert, revertWant);
    }

    Window elsewhere = None;
};

TEST_F(RunningApplet, PointerCrossingLeavesTheFocusAlone) {
    xdotool({"mousemove", "300", "300"});
    focusElsewhere();
    xdotool({"mousemove", "30", "30"});
    expectFocus(elsewhere, RevertToNone);
    xdotool({"mousemove", "300", "300"});
    expectFocus(elsewhere, RevertToNone);
    EXPECT_EQ(waitForExit(applet.process, 0), -1) << "the applet stopped";
}

TEST_F(RunningApplet, ClicksAndKeysChangeNothing) {
    xdotool({"mousemove", "30", "30"});
    focusElsewhere();
    const Face want = millenniumFace();
    ASSERT_EQ(faceWithin(applet.display, applet.main, want, 10), "");
    xdotool({"click", "1"});
    xdotool({"click", "3"});
    xdotool({"mousemove_relative", "5", "5"});
    expectFocus(elsewhere, RevertToNone);
    EXPECT_EQ(firstPanelDifference(readFace(applet.display, applet.main), want), "");
    EXPECT_EQ(waitForExit(applet.process, 0), -1) << "the applet stopped";
}

} // namespace
