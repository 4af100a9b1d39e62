// SPDX-License-Identifier: GPL-2.0-or-later
// Another client on the desk abuses the docked applet, as any X client may: it sends made-up
// events and destroys the applet's windows (tests/hostile.cpp). The applet must keep exactly
// its two windows on the server, stay docked once with the exact face, and end with one plain
// line when its main window is taken.
#include "desk_fixture.h"
#include "waiting.h"

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

class Hostile : public Desks {
  protected:
    void SetUp() override {
        Desks::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(waitUntilDocked(15), "");
        held = heldResources();
        ASSERT_EQ(held.rfind("windows 2 ", 0), 0u) << held;
        // Kept for the applet's life; looked up once, since the window manager moves it between
        // its frames and the root while it re-docks.
        main = findWindowByClass(display, "vandrel", 15);
        ASSERT_NE(main, None);
    }

    // Runs the hostile client on this desk; fails the test when it does not succeed.
    void hostile(std::vector<std::string> args) {
        args.insert(args.begin(), VANDREL_HOSTILE);
        Child client = spawn(args, {"DISPLAY=" + x.name});
        int status = waitForExit(client, 60);
        ASSERT_EQ(status, 0) << args[1] << ": " << readAll(client.err);
    }

    // "windows W pixmaps P gcs G": what the server holds for the applet.
    std::string heldResources() {
        Child client = spawn({VANDREL_HOSTILE, "count"}, {"DISPLAY=" + x.name});
        EXPECT_EQ(waitForExit(client, 60), 0);
        return readAll(client.out);
    }

    // Docked as at the start, holding what it held then.
    void expectDockedAsBefore(const std::string &after) {
        EXPECT_EQ(waitUntilDocked(30), "") << "after " << after;
        EXPECT_EQ(heldResources(), held) << "after " << after;
        EXPECT_EQ(waitForExit(app, 0), -1) << "the applet ended after " << after;
    }

    // Each kind of event made up by the thousand, naming the applet's own windows, as the
    // server's own would: the tile stays docked as it was, holding what it held.
    void madeUpEventsChangeNothing() {
        for (const char *kind :
             {"destroy", "expose", "configure", "map", "unmap", "reparent", "client"}) {
            const Window icon = iconWindowOf(display, main);
            hostile({"synthetic", kind, "10000"});
            // One real destroy behind them: once the applet has answered it, it has taken every
            // event before it.
            hostile({"destroy-icon", "1", "0"});
            const Window replaced = iconWindowOf(display, main, 30, icon);
            ASSERT_NE(replaced, None);
            expectDockedAsBefore(std::string("10000 made-up ") + kind + " events");
            // And a few after the last real event, which would undo what they did: taken once
            // the applet has run two passes since (the first may only have read them).
            hostile({"synthetic", kind, "50"});
            EXPECT_TRUE(repaintedWithin(display, replaced, 10));
            EXPECT_TRUE(repaintedWithin(display, replaced, 10));
            expectDockedAsBefore(std::string("50 made-up ") + kind + " events at the end");
            if (HasFailure()) return;
        }
    }

    // The applet has answered the last destroy once its hints name a window that exists.
    bool waitForLiveIconWindow(double seconds) {
        return waitUntil(seconds, [&] {
            Window icon = iconWindowOf(display, main);
            XWindowAttributes a;
            return icon != None && XGetWindowAttributes(display, icon, &a);
        });
    }

    std::string held;
    Window main = None;
};

TEST_P(Hostile, MadeUpEventsChangeNothing) {
    madeUpEventsChangeNothing();
}

TEST_P(Hostile, RealDestroysAtAnySpacingLeaveItDockedOnce) {
    const struct {
        int destroys, gapMs;
        bool windowManagerPaused; // the window manager stopped while they happen: a busy machine
    } cases[] = {{1, 0, false},   {2, 0, false}, {5, 0, false}, {50, 0, false}, {5, 20, false},
                 {3, 300, false}, {1, 0, true},  {2, 0, true},  {5, 20, true}};
    for (const auto &c : cases) {
        if (c.windowManagerPaused) kill(wm.pid, SIGSTOP);
        hostile({"destroy-icon", std::to_string(c.destroys), std::to_string(c.gapMs)});
        if (c.windowManagerPaused) {
            ASSERT_TRUE(waitForLiveIconWindow(30)) << "the applet did not replace its icon window";
            kill(wm.pid, SIGCONT);
        }
        expectDockedAsBefore(std::to_string(c.destroys) + " destroys " + std::to_string(c.gapMs) +
                             " ms apart" +
                             (c.windowManagerPaused ? ", the window manager paused" : ""));
        if (HasFailure()) return;
    }
}

TEST_P(Hostile, ADestroyedMainWindowEndsItWithOneLine) {
    hostile({"destroy-main"});
    int status = waitForExit(app, 30);
    ASSERT_NE(status, -1) << "still running without its window";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(readAll(app.err), "vandrel: its window was destroyed by another X client\n");
}

// A larger tile re-docks at its own size: the new icon window is made as large as the first.
class HostileLarger : public Hostile {};

// A larger tile shapes its main window to show while it holds the icon window: Fluxbox leaves
// the main window mapped just off the screen, so a made-up reparent believed would show it.
TEST_P(HostileLarger, MadeUpEventsChangeNothing) {
    madeUpEventsChangeNothing();
}

TEST_P(HostileLarger, ADestroyedIconWindowIsReplacedAtTheTilesSize) {
    hostile({"destroy-icon", "1", "0"});
    expectDockedAsBefore("a destroyed icon window");
}

INSTANTIATE_TEST_SUITE_P(Matrix, Hostile, testing::ValuesIn(desksNamed({"Openbox", "Fluxbox"})),
                         deskName);
INSTANTIATE_TEST_SUITE_P(Matrix, HostileLarger,
                         testing::ValuesIn(desksNamed({"Openbox2x", "Fluxbox2x"})), deskName);

} // namespace
