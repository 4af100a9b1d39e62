// SPDX-License-Identifier: GPL-2.0-or-later
// Each desk docks the applet, from the test or from its own start-up files; the applet outlives
// its window manager and keeps the keyboard focus where the user put it.
#include "desk_fixture.h"
#include "waiting.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST_P(Desks, DocksOneTileShowingTheExactFace) {
    EXPECT_EQ(waitUntilDocked(15), "");
}

// Desks whose applet the test starts itself, so that it can watch it outlive the window manager.
class Restarts : public Desks {};

std::vector<Desk> restartable() {
    std::vector<Desk> desks;
    for (const Desk &d : allDesks())
        if (!d.configStartsApplet && d.companion.empty() && d.scale == 1) desks.push_back(d);
    return desks;
}

TEST_P(Restarts, ADeadWindowManagerReplacedDocksItAgain) {
    ASSERT_EQ(waitUntilDocked(15), "");
    const Window main = findWindowByClass(display, "vandrel", 0);
    const Window icon = iconWindowOf(display, main);
    const Window dock = parentOf(display, icon);
    killDescendants(wm.pid);
    kill(wm.pid, SIGKILL);
    waitForExit(wm, 5);
    // The dock went with its window manager: the applet has put a new icon window in its hints,
    // or the old one has left the dock.
    ASSERT_TRUE(waitUntil(10, [&] {
        return iconWindowOf(display, main, 0, icon) != None || parentOf(display, icon) != dock;
    })) << "the applet never saw its dock go";
    ASSERT_EQ(waitForExit(app, 0), -1) << "the applet ended with its window manager";
    wm = startWindowManager(x, GetParam().command, deskEnv());
    EXPECT_EQ(waitUntilDocked(15), "");
    EXPECT_EQ(waitForExit(app, 0), -1) << "the applet ended";
}

class OpenboxRestart : public Desks {};

TEST_P(OpenboxRestart, RestartingInPlaceDocksItAgain) {
    ASSERT_EQ(waitUntilDocked(15), "");
    Window icon = iconWindowOf(display, findWindowByClass(display, "vandrel", 0));
    Window dock = parentOf(display, icon);
    Child restart = spawn({"openbox", "--restart"}, deskEnv(), false);
    ASSERT_NE(waitForExit(restart, 10), -1);
    ASSERT_TRUE(waitUntil(10, [&] { return parentOf(display, icon) != dock; }))
        << "openbox did not restart";
    EXPECT_EQ(waitUntilDocked(15), "");
    EXPECT_EQ(waitForExit(app, 0), -1) << "the applet ended";
}

// The user's terminal, focused by a click, keeps the keyboard while the pointer crosses the tile
// on its way to an empty part of the desk: the applet reads no keys and takes no focus.
class Focus : public Desks {
  protected:
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        Child tool = spawn(args, {"DISPLAY=" + x.name}, false);
        ASSERT_EQ(waitForExit(tool, 10), 0) << args[1];
    }

    bool within(Window window, Window ancestor) {
        if (window == ancestor) return true;
        if (window == None || window == PointerRoot) return false;
        WindowInfo info = inspect(display, window);
        return std::find(info.ancestors.begin(), info.ancestors.end(), ancestor) !=
               info.ancestors.end();
    }
};

TEST_P(Focus, PassingThePointerOverTheTileLeavesTheFocusWithTheUsersWindow) {
    ASSERT_EQ(waitUntilDocked(15), "");
    WindowInfo tile =
        inspect(display, iconWindowOf(display, findWindowByClass(display, "vandrel", 0)));

    Child terminal = spawn({"xterm", "-geometry", "30x8+200+150"}, deskEnv(), false);
    Window term = findWindowByClass(display, "xterm", 10);
    ASSERT_NE(term, None) << "xterm did not start";
    WindowInfo where;
    ASSERT_TRUE(waitUntil(5, [&] { return (where = inspect(display, term)).onScreen; }))
        << "xterm never showed";
    xdotool({"mousemove", std::to_string(where.x + 40), std::to_string(where.y + 30)});
    xdotool({"click", "1"});
    Window focus = None;
    int revert;
    ASSERT_TRUE(waitUntil(5, [&] {
        XGetInputFocus(display, &focus, &revert);
        return within(focus, term);
    })) << "the click did not focus the terminal";
    const Window chosen = focus;

    // Two passes after each move: the first may only have read the crossing.
    const Window icon = iconWindowOf(display, findWindowByClass(display, "vandrel", 0));
    xdotool({"mousemove", std::to_string(tile.x + 32), std::to_string(tile.y + 32)});
    ASSERT_TRUE(repaintedWithin(display, icon, 10) && repaintedWithin(display, icon, 10));
    xdotool({"mousemove", "100", "400"});
    ASSERT_TRUE(repaintedWithin(display, icon, 10) && repaintedWithin(display, icon, 10));
    XGetInputFocus(display, &focus, &revert);
    EXPECT_EQ(focus, chosen) << "the keyboard went elsewhere";
    EXPECT_EQ(waitForExit(app, 0), -1) << "the applet ended";
}

INSTANTIATE_TEST_SUITE_P(Matrix, Desks, testing::ValuesIn(allDesks()), deskName);
INSTANTIATE_TEST_SUITE_P(Matrix, Restarts, testing::ValuesIn(restartable()), deskName);
INSTANTIATE_TEST_SUITE_P(Matrix, OpenboxRestart, testing::ValuesIn(desksNamed({"Openbox"})),
                         deskName);
INSTANTIATE_TEST_SUITE_P(Matrix, Focus, testing::ValuesIn(desksNamed({"Fluxbox", "Openbox"})),
                         deskName);

} // namespace
