// SPDX-License-Identifier: GPL-2.0-or-later
// What the server sends: taken from the queue once a pass, and acted on.
#include "x11/home.h"

#include <cstdlib>

namespace x11 {

namespace {

// The applet reads no keys: pointer crossings, like clicks, are taken from the queue and left
// alone, so the keyboard stays with the window the user chose. Any client may send any event:
// one that says a window was destroyed, moved to another parent or resized is believed only
// when the server made it. A request to close is a client's message by nature, and is taken
// from whoever sends it, as window managers do. True when the windows must be repainted.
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

void takeEvents() {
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
    keepHome();
}

} // namespace x11
