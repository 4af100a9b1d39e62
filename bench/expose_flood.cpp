// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of a flood of exposures that another client sends to both windows, alternately,
// alone or with as many other made-up events between them: the CPU time of the passes that
// empty the queue, and the resident set before and after, on the display in DISPLAY.
// Usage: expose_flood [EVENTS] [mixed]
#include "applet/applet.h"
#include "art/sheet.h"
#include "x11/home.h"
#include "processes.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The X side's own names, as its files use them.
using namespace x11;

namespace {

// Sent in blocks, each read into the applet's queue before the next: the server would otherwise
// hold the whole flood in its own buffers.
constexpr int BLOCK = 10000;

double cpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

void send(Display *client, Window window, int type) {
    XEvent e = {};
    e.type = type;
    e.xany.window = window;
    if (type == Expose) e.xexpose.width = e.xexpose.height = 64;
    if (type == ClientMessage) e.xclient.format = 32;
    XSendEvent(client, window, False, type == Expose ? ExposureMask : StructureNotifyMask, &e);
}

} // namespace

int main(int argc, char **argv) {
    const int events = argc > 1 ? std::atoi(argv[1]) : 100000;
    const bool mixed = argc > 2 && std::strcmp(argv[2], "mixed") == 0;
    char *appArgv[] = {const_cast<char *>("vandrel"), const_cast<char *>("150"), nullptr};
    if (!x11::connect(nullptr)) return 1;
    x11::makeDock(appArgv, 1);
    Display *client = XOpenDisplay(nullptr);
    if (!client) return 1;
    int counter = 0;
    for (int i = 0; i < 100; i++)
        runPass(Home::DOCK, ephemerisUpdateDue(counter)); // the first exposures
    XSync(dock.display, False);
    const long residentBefore = residentKib();

    const int others[] = {ConfigureNotify, MapNotify, UnmapNotify, ReparentNotify, ClientMessage};
    for (int sent = 0; sent < events;) {
        for (int i = 0; i < BLOCK && sent < events; i++, sent++) {
            send(client, sent % 2 ? dock.mainWindow : dock.iconWindow, Expose);
            if (mixed) send(client, dock.mainWindow, others[sent % 5]);
        }
        XSync(client, False);
        XSync(dock.display, False); // into the applet's queue, not yet handled
    }
    const int queued = XQLength(dock.display);

    const double start = cpuSeconds();
    int passes = 0;
    while (XPending(dock.display)) {
        runPass(Home::DOCK, ephemerisUpdateDue(counter));
        passes++;
    }
    const double seconds = cpuSeconds() - start;

    std::printf("events queued %d (%d exposures%s)\n", queued, events,
                mixed ? ", each followed by another made-up event" : "");
    std::printf("passes to empty the queue %d\n", passes);
    std::printf("CPU time %.1f ms\n", seconds * 1e3);
    std::printf("resident set %ld KiB before, %ld KiB after\n", residentBefore, residentKib());
    XCloseDisplay(client);
    return 0;
}
