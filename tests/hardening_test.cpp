// SPDX-License-Identifier: GPL-2.0-or-later
// The applet under abuse: hostile arguments, an Expose storm, its X server dying, and a long
// run of passes; it must neither crash, hang, spin nor grow.
#include "applet_fixture.h"
#include "x11_fixture.h"
#include "frozen_applet.h"
#include "processes.h"
#include "waiting.h"
#include "window_tree.h"

#include "applet/applet.h"
#include "ephemeris/ephemeris.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Hardening, HostileArgumentsKeepRunningAndCostNoMoreThanAPlainOne) {
    const std::vector<std::string> hostile = {"2147483647",
                                              "-2147483648",
                                              "99999999999999999999",
                                              "",
                                              " ",
                                              "nan",
                                              "1e999",
                                              std::string(20000, '9'),
                                              "-displa",
                                              "\xff\xfe\xc0\x80 \xed\xa0\x80"};
    Xvfb x = startXvfb();
    Child plain = spawn({builtVandrel(), "80"}, {"DISPLAY=" + x.name}, false);
    std::vector<Child> apps;
    for (const std::string &argument : hostile)
        apps.push_back(spawn({builtVandrel(), argument}, {"DISPLAY=" + x.name}, false));
    // Long enough for a pathological path to show: a few hundred of the plain applet's passes.
    ASSERT_TRUE(waitUntil(60, [&] { return cpuNanoseconds(plain.pid) >= 30'000'000; }));
    long long plainCpu = cpuNanoseconds(plain.pid);
    ASSERT_EQ(waitForExit(plain, 0), -1);
    for (size_t i = 0; i < apps.size(); i++) {
        std::string shown = hostile[i].substr(0, 24);
        EXPECT_EQ(waitForExit(apps[i], 0), -1) << "exited with argument \"" << shown << "\"";
        // A pathological path would burn the whole wait; the margin absorbs the noise of a
        // loaded machine.
        EXPECT_LE(cpuNanoseconds(apps[i].pid), 2 * plainCpu + 100'000'000)
            << "argument \"" << shown << "\"";
    }
}

class Storm : public FrozenAppletTest {
  protected:
    // Paints over the main window and waits for the applet to put its face back: "" when it
    // does, what differs when it does not.
    std::string faceAfterPaintingOver() {
        GC gc = XCreateGC(applet.display, applet.main, 0, nullptr);
        XFillRectangle(applet.display, applet.main, gc, 0, 0, 64, 64);
        XFreeGC(applet.display, gc);
        XSync(applet.display, False);
        return faceWithin(applet.display, applet.main, millenniumFace(), 10);
    }
};

TEST_F(Storm, TenThousandExposuresEachAreAbsorbed) {
    for (int i = 0; i < 10000; i++)
        for (Window w : {applet.main, applet.icon}) {
            XEvent e = {};
            e.xexpose.type = Expose;
            e.xexpose.window = w;
            e.xexpose.width = e.xexpose.height = 64;
            e.xexpose.count = 0;
            XSendEvent(applet.display, w, False, ExposureMask, &e);
        }
    // The icon window destroyed behind the storm: a new one in the hints shows the queue was
    // worked through.
    XDestroyWindow(applet.display, applet.icon);
    XSync(applet.display, False);
    EXPECT_NE(iconWindowOf(applet.display, applet.main, 10, applet.icon), None);
    // Withdrawn while the new icon window settles, then shown again.
    ASSERT_TRUE(waitViewable(applet.display, applet.main, 10));

    // Still drawing.
    EXPECT_EQ(faceAfterPaintingOver(), "");
    EXPECT_EQ(waitForExit(applet.process, 0), -1) << "the applet stopped";
}

// Another client streams made-up events at the applet for as long as the test runs: each pass
// takes what came before it and draws, so the face painted over comes back.
TEST_F(Storm, AStreamOfEventsCannotFreezeTheFace) {
    Child stream =
        spawn({VANDREL_HOSTILE, "synthetic", "client", "100000000"}, {"DISPLAY=" + x.name}, false);
    // Well into the stream.
    ASSERT_TRUE(waitUntil(30, [&] { return cpuNanoseconds(stream.pid) >= 100'000'000; }));
    ASSERT_EQ(waitForExit(stream, 0), -1) << "the stream ended before the test";
    EXPECT_EQ(faceAfterPaintingOver(), "");
    EXPECT_EQ(waitForExit(stream, 0), -1) << "the stream ended during the test";
    EXPECT_EQ(waitForExit(applet.process, 0), -1) << "the applet stopped";
}

// Status 1 and one line, as for any error, never a crash: the next pass finds the server gone.
TEST(Hardening, LosingTheServerEndsTheProcessWithOneLine) {
    Xvfb x = startXvfb();
    FrozenApplet applet = startFrozenApplet(x, {"150"}); // its output captured
    ASSERT_NE(applet.main, None);
    XCloseDisplay(applet.display);
    applet.display = nullptr;
    kill(x.server.pid, SIGKILL);
    int status = waitForExit(applet.process, 10);
    ASSERT_NE(status, -1) << "still running 10 s after its server died";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1)
        << (WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                : "status " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(readAll(applet.process.err),
              builtVandrel() + ": lost the connection to the X server " + x.name + "\n");
}

// A server that destroys the window as it goes down, as XWayland does when mutter ends, is a lost
// connection too, not another client's doing.
TEST(Hardening, AServerGoingDownWithTheWindowIsALostConnection) {
    Xvfb x = startXvfb();
    FrozenApplet applet = startFrozenApplet(x, {"-w", "150"});
    ASSERT_NE(applet.main, None);
    XDestroyWindow(applet.display, applet.main);
    XCloseDisplay(applet.display); // which waits until the server has done it
    applet.display = nullptr;
    kill(x.server.pid, SIGKILL);
    const int status = waitForExit(applet.process, 10);
    ASSERT_NE(status, -1) << "still running 10 s after its server died";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readAll(applet.process.err),
              builtVandrel() + ": lost the connection to the X server " + x.name + "\n");
}

// What may grow without any leak: the kernel faults in a page of code, data or stack that the
// warm-up did not touch (the rarer paths, such as Xlib's sequence guard that allocates and frees
// a few small blocks every 65,536 requests), and the allocator extends its heap by a page or
// two. 64 KiB covers all of it; a leak of two bytes a pass over the 55,000 measured passes is
// 107 KiB, and one small allocation a pass is more than 1.7 MiB.
constexpr long SOAK_GROWTH_KIB = 64;

// What a leak grows, in KiB: the resident set. Under AddressSanitizer that also holds every
// freed block, kept in quarantine while fresh ones take new pages (36 to 92 KiB over the soak on
// Debian 12 and 13, from the few blocks libraries allocate and free), so there the heap in use,
// as the sanitizer's allocator counts it, stands for it.
#ifdef __SANITIZE_ADDRESS__
// From the sanitizer's runtime; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

long heldKib() {
#ifdef __SANITIZE_ADDRESS__
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return residentKib();
#endif
}

class Soak : public DockOnXvfb {};

TEST_F(Soak, SixtyThousandPassesHoldTheirMemory) {
    startApplet(150);
    int counter = FIRST_UPDATE_COUNTER;
    const int WARM_UP = 5000, PASSES = 60000;
    for (int i = 0; i < WARM_UP; i++) runPass(Home::DOCK, ephemerisUpdateDue(counter));
    XSync(dock.display, False);
    long warm = heldKib();
    for (int i = WARM_UP; i < PASSES; i++) runPass(Home::DOCK, ephemerisUpdateDue(counter));
    XSync(dock.display, False);
    long end = heldKib();
    EXPECT_LE(end - warm, SOAK_GROWTH_KIB)
        << "held memory grew from " << warm << " KiB to " << end << " KiB";
}

} // namespace
