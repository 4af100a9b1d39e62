// SPDX-License-Identifier: GPL-2.0-or-later
// The X side's loop: a pass every 10 ms, the sky updated every 102nd.
#include "applet/applet.h"
#include "ephemeris/ephemeris.h"
#include "x11/x11.h"

#include <cstdlib>

#include <unistd.h>

namespace {

constexpr int UPDATE_EVERY = 102;

} // namespace

bool ephemerisUpdateDue(int &updateCounter) {
    if (updateCounter >= UPDATE_EVERY - 1) {
        updateCounter = 0;
        return true;
    }
    updateCounter++;
    return false;
}

namespace {

// The applet reads no keys: pointer crossings, like clicks, are taken from the queue and left
// alone, so the keyboard stays with the window the user chose. Any client may send any event:
// one that says a window was destroyed, moved to another parent or resized is believed only
// when the server made it. A request to close is a client's message by nature, and is taken
// from whoever sends it, as window managers do.
bool handleEvent(const XEvent &event) {
    switch (event.type) {
    case Expose:
        return true;
    case ConfigureNotify:
        return !event.xany.send_event &&
               windowResized(event.xconfigure.window, event.xconfigure.width,
                             event.xconfigure.height);
    case ClientMessage:
        if (asksToClose(event.xclient)) std::exit(0);
        return false;
    case DestroyNotify:
        if (!event.xany.send_event) windowDestroyed(event.xdestroywindow.window);
        return false;
    case ReparentNotify:
        if (!event.xany.send_event)
            windowReparented(event.xreparent.window, event.xreparent.parent);
        return false;
    default:
        return false;
    }
}

} // namespace

// The spot moves by a degree in two or three weeks: carried once an update, never a pass.
void updateSky() {
    updateEphemerisNow();
    if (spotMeasured)
        spotLongitude = wholeDegrees(carriedLongitude(spotMeasurement, ephemeris.day));
    planFrame();
}

void runPass(int &updateCounter) {
    XEvent event;
    bool exposed = false;
    // While the tile is being docked again, what the server says now decides what this pass
    // does: the new icon window may be gone already, and mapping the main window with it in
    // the hints would have the window manager frame it as an ordinary window.
    if (redocking()) XEventsQueued(dock.display, QueuedAfterReading);
    // Otherwise the events that the last pass's flush read, and only those: taking them reads
    // and writes nothing, and a client that streams events cannot hold the pass here.
    for (int n = XQLength(dock.display); n > 0 && XQLength(dock.display) > 0; n--) {
        XNextEvent(dock.display, &event);
        exposed = handleEvent(event) || exposed;
    }
    // Exposures are answered once the queue is empty: one repaint for all of them, however many
    // a client queued and whatever lies between them, still before this pass's frame.
    if (exposed) refreshWindows();
    continueRedocking();
    replayFrame(currentFrame());
    if (ephemerisUpdateDue(updateCounter)) updateSky();
    refreshWindows();
    // Everything the pass asked of the server leaves in one write, so the frame is on the screen
    // before the sleep.
    flushRequests();
}

void runMainLoop() {
    int updateCounter = FIRST_UPDATE_COUNTER;
    for (;;) {
        runPass(updateCounter);
        usleep(PASS_SLEEP_US);
    }
}
