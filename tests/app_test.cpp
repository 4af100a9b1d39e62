// SPDX-License-Identifier: GPL-2.0-or-later
// The applet as a process on a private Xvfb: its messages, exit statuses and event answers.
#include <gtest/gtest.h>

#include "applet_fixture.h"
#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"
#include "waiting.h"
#include "window_tree.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char USAGE[] = "usage: vandrel <spot position>\n  spot position in lat. (e.g. 80)\n";

// A lone -display names no display: the default one shows the window, then the usage.
TEST(Applet, WithoutArgumentPrintsUsageAndFails) {
    Xvfb x = startXvfb();
    for (const std::vector<std::string> &args : {std::vector<std::string>{}, {"-display"}}) {
        std::vector<std::string> argv = {builtVandrel()};
        argv.insert(argv.end(), args.begin(), args.end());
        Child app = spawn(argv, {"DISPLAY=" + x.name});
        int status = waitForExit(app, 10);
        ASSERT_NE(status, -1) << "still running";
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(readAll(app.out), USAGE);
        EXPECT_EQ(readAll(app.err), "");
    }
}

struct Outcome {
    int status;
    std::string out, err;
};

// The applet with these arguments, where no display can be reached; "NOWHERE" among them stands
// for the name of a display that no server holds.
Outcome withoutDisplay(std::vector<std::string> args) {
    const std::string nowhere = unusedDisplay();
    for (std::string &a : args)
        if (a == "NOWHERE") a = nowhere;
    std::vector<std::string> argv = {builtVandrel()};
    argv.insert(argv.end(), args.begin(), args.end());
    Child app = spawn(argv, {"DISPLAY=" + nowhere});
    Outcome run;
    run.status = waitForExit(app, 10);
    run.out = readAll(app.out);
    run.err = readAll(app.err);
    return run;
}

std::string joined(const std::vector<std::string> &args) {
    std::string line;
    for (const std::string &a : args) line += " " + a;
    return line;
}

// Help and version win wherever they stand, with no display at all.
TEST(Applet, HelpAndVersionAnswerWithoutADisplay) {
    const Outcome help = withoutDisplay({"--help"});
    ASSERT_TRUE(WIFEXITED(help.status) && WEXITSTATUS(help.status) == 0);
    EXPECT_EQ(help.out.rfind(USAGE, 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    // Every option, with the limits the applet holds it to.
    for (const char *shown :
         {"-display NAME", "--scale N", "from 1 to 4", "--transits [LONGITUDE] [DAYS]",
          "1 to 366, 2 by default", "--from DATE", "YYYY-MM-DDTHH:MM", "-h, --help", "--version"})
        EXPECT_NE(help.out.find(shown), std::string::npos) << shown;
    // No wider than a terminal, and every option of it in the manual page, written as roff
    // writes a minus.
    std::ifstream page(VANDREL_SOURCE_DIR "/docs/vandrel.1");
    const std::string manual((std::istreambuf_iterator<char>(page)), {});
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word.size() < 2 || word[0] != '-') continue;
            while (!std::isalnum(static_cast<unsigned char>(word.back()))) word.pop_back();
            std::string roff;
            for (char c : word) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(manual.find(roff), std::string::npos) << word << " is not in the manual";
        }
    }

    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-h"}, help.out},
        {{"-display", "NOWHERE", "--help"}, help.out},
        {{"--help", "80"}, help.out},
        {{"80", "--help"}, help.out},
        {{"--scale", "9", "--bogus", "-h"}, help.out},
        {{"--version"}, "vandrel " VANDREL_VERSION "\n"},
        {{"-display", "NOWHERE", "--version"}, "vandrel " VANDREL_VERSION "\n"},
        {{"--transits", "80", "--version"}, "vandrel " VANDREL_VERSION "\n"},
    };
    for (const auto &c : cases) {
        const Outcome run = withoutDisplay(c.args);
        ASSERT_NE(run.status, -1) << joined(c.args);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << joined(c.args);
        EXPECT_EQ(run.out, c.out) << joined(c.args);
        EXPECT_EQ(run.err, "") << joined(c.args);
    }
}

// What it could not write is a failure: the help, the version and a list sent to a full disk end
// with status 1 and one line that says so, not with the status of a success.
TEST(Applet, OutputThatCannotBeWrittenIsAFailure) {
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"--help"}, {"--version"}, {"--transits", "80", "366"}}) {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full",
                                         builtVandrel()};
        argv.insert(argv.end(), args.begin(), args.end());
        Child app = spawn(argv, {"DISPLAY"});
        const int status = waitForExit(app, 30);
        const std::string err = readAll(app.err);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << joined(args);
        EXPECT_EQ(err, builtVandrel() +
                           ": cannot write to standard output: " + std::strerror(ENOSPC) + "\n")
            << joined(args);
    }
}

// Started with its standard output and error closed, it opens them on /dev/null before anything
// else, so that the X connection never takes their numbers: its usage or a message would be
// written into the connection.
TEST(Applet, ClosedStandardStreamsAreNeverTheXConnection) {
    Xvfb x = startXvfb();
    Child app = spawn({"/bin/sh", "-c", "exec \"$0\" \"$@\" >&- 2>&-", builtVandrel(), "80"},
                      {"DISPLAY=" + x.name}, false);
    Display *display = XOpenDisplay(x.name.c_str());
    ASSERT_NE(display, nullptr);
    // Its window is there once its connection is.
    EXPECT_NE(findWindowByClass(display, "vandrel", 10), None);
    XCloseDisplay(display);
    for (const int fd : {1, 2}) {
        char target[256] = "";
        const std::string link = "/proc/" + std::to_string(app.pid) + "/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        EXPECT_EQ(std::string(target, n > 0 ? n : 0), "/dev/null") << link;
    }
}

// A line it cannot take stops it before it looks for a display: none is reachable here, and the
// one line on standard error names what it refused.
TEST(Applet, ARefusedLineEndsItBeforeAnyWindowWithOneLine) {
    const std::string scale = ": --scale takes a whole number from 1 to 4";
    const struct {
        std::vector<std::string> args;
        std::string said; // after the program's name
    } cases[] = {
        {{"--scale", "0", "80"}, scale + ", not \"0\"\n"},
        {{"--scale", "5", "80"}, scale + ", not \"5\"\n"},
        {{"80", "--scale", "-2"}, scale + ", not \"-2\"\n"},
        {{"--scale", "two", "80"}, scale + ", not \"two\"\n"},
        {{"-display", "NOWHERE", "--scale", "2x", "80"}, scale + ", not \"2x\"\n"},
        {{"80", "--scale"}, scale + "\n"},
        {{"--scale"}, scale + "\n"},
        {{"--scal", "2", "80"}, ": \"--scal\" is not an option (see --help)\n"},
        {{"80", "--windowd"}, ": \"--windowd\" is not an option (see --help)\n"},
        {{"--from", "2026-12-20"}, ": --from goes only with --transits (see --help)\n"},
        {{"--transits", "80", "--scale", "2"},
         ": --scale does not go with --transits (see --help)\n"},
        {{"-w", "-geometry", "10x10", "80"}, ": -geometry needs a position, +X+Y, not \"10x10\"\n"},
        {{"-w", "-geometry", "+a+b", "80"}, ": -geometry needs a position, +X+Y, not \"+a+b\"\n"},
        {{"-w", "80", "-geometry"}, ": -geometry needs a position, +X+Y\n"},
        {{"-w", "--transits", "80"}, ": -w does not go with --transits (see --help)\n"},
        {{"-geometry", "+10+20", "80"},
         ": -geometry goes only with -w or a Wayland tile: a dock places the tile itself (see "
         "--help)\n"},
        {{"-geometry", "+10+20", "-display", ":1", "80"},
         ": -geometry goes only with -w or a Wayland tile: a dock places the tile itself (see "
         "--help)\n"},
    };
    for (const auto &c : cases) {
        const Outcome run = withoutDisplay(c.args);
        ASSERT_NE(run.status, -1) << c.said;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << c.said;
        EXPECT_EQ(run.err, builtVandrel() + c.said);
        EXPECT_EQ(run.out, "") << c.said;
    }
}

TEST(Applet, UnreachableDisplayIsFatalBeforeTheArgumentTest) {
    const std::string nowhere = unusedDisplay();
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string shown; // the display name as the message gives it
    } cases[] = {
        {{"-display", nowhere, "80"}, {}, nowhere},
        {{"-display", nowhere}, {}, nowhere},
        {{"80"}, {"DISPLAY=" + nowhere}, nowhere},
        // The last -display, with nothing after it, leaves the name to DISPLAY.
        {{"80", "-display", ":1", "-display"}, {"DISPLAY=" + nowhere}, nowhere},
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

// With no display named and nothing answering, the one line says what was tried, and libwayland
// adds no line of its own.
TEST(Applet, NothingToShowItOnSaysWhatWasTried) {
    const struct {
        std::vector<std::string> env;
        std::string said;
    } cases[] = {
        {{"DISPLAY", "WAYLAND_DISPLAY"}, "(DISPLAY and WAYLAND_DISPLAY are not set)"},
        {{"DISPLAY", "WAYLAND_DISPLAY=no-such-compositor", "XDG_RUNTIME_DIR=/nonexistent"},
         "(DISPLAY is not set, and no Wayland compositor answers at no-such-compositor)"},
        {{"DISPLAY=", "WAYLAND_DISPLAY=no-such-compositor", "XDG_RUNTIME_DIR"},
         "(DISPLAY is not set, and no Wayland compositor answers at no-such-compositor: "
         "XDG_RUNTIME_DIR is not set)"},
    };
    for (const auto &c : cases) {
        Child app = spawn({builtVandrel(), "80"}, c.env);
        const int status = waitForExit(app, 10);
        ASSERT_NE(status, -1);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(readAll(app.err), builtVandrel() + ": can't open display " + c.said + "\n");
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
        ASSERT_TRUE(waitViewable(applet.display, elsewhere, 10));
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Child tool = spawn(args, {"DISPLAY=" + x.name});
        ASSERT_EQ(waitForExit(tool, 10), 0);
        // Two passes: the first after the pointer moved may only have read what it did.
        ASSERT_TRUE(repaintedWithin(applet.display, applet.main, 10));
        ASSERT_TRUE(repaintedWithin(applet.display, applet.main, 10));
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

// Keys typed with the pointer over the tile reach the window that has the focus, as the
// server's own key events, pressed and released: the applet neither takes the focus nor grabs
// the keyboard, and what it shows stays as it was.
TEST_F(RunningApplet, ClicksAndKeysChangeNothing) {
    XSelectInput(applet.display, elsewhere, KeyPressMask | KeyReleaseMask);
    focusElsewhere();
    xdotool({"mousemove", "30", "30"});
    const Face want = millenniumFace();
    ASSERT_EQ(faceWithin(applet.display, applet.main, want, 10), "");
    xdotool({"click", "1"});
    xdotool({"click", "3"});
    xdotool({"key", "q", "Escape", "space", "ctrl+w", "Return"});
    xdotool({"mousemove_relative", "5", "5"});
    expectFocus(elsewhere, RevertToNone);
    int presses = 0, releases = 0;
    ASSERT_TRUE(waitUntil(10,
                          [&] {
                              XEvent e;
                              while (XCheckWindowEvent(applet.display, elsewhere,
                                                       KeyPressMask | KeyReleaseMask, &e))
                                  (e.type == KeyPress ? presses : releases)++;
                              return presses >= 6 && releases >= 6;
                          }))
        << presses << " presses and " << releases << " releases reached the focused window";
    EXPECT_EQ(firstPanelDifference(readFace(applet.display, applet.main), want), "");
    EXPECT_EQ(waitForExit(applet.process, 0), -1) << "the applet stopped";
}

} // namespace
