// SPDX-License-Identifier: GPL-2.0-or-later
// The frame shown: replayed on the sheet, copied to the windows, sent.
#include "x11/home.h"

#include <unistd.h>

namespace x11 {

namespace {

// Each search of the queue starts at its head. Exposures of both windows are taken together, so
// that a queue of them in any order is emptied at one event a search; a search for one window's
// would step over every exposure of the other, again for each one it took.
Bool isWindowExposure(Display *, XEvent *event, XPointer) {
    return event->type == Expose &&
           (event->xexpose.window == dock.iconWindow || event->xexpose.window == dock.mainWindow);
}

// Queued exposures are answered by this one full copy, so they are dropped first. Only a
// queue that holds something is searched: a search that finds nothing goes on to read the
// socket and flush, and the pass keeps both for its start and its end.
void refreshWindow(Window window, int x, int y) {
    XEvent event;
    while (XQLength(dock.display) > 0 &&
           XCheckIfEvent(dock.display, &event, isWindowExposure, nullptr)) {
    }
    XCopyArea(dock.display, dock.masterSheet, window, dock.gc, 0, 0, dock.shownWidth,
              dock.shownHeight, x, y);
}

} // namespace

void refreshWindows() {
    if (dock.iconWindow != None) refreshWindow(dock.iconWindow, 0, 0);
    refreshWindow(dock.mainWindow, dock.faceX, dock.faceY);
}

// Composed on every pass, whether the picture changed or not, and sent with the refresh in the
// pass's one write, so that the frame is on the screen before the pause.
void showFrame(const FramePlan &frame) {
    replayFrame(frame);
    refreshWindows();
    flushRequests();
}

void waitForNext() {
    usleep(PASS_SLEEP_US);
}

} // namespace x11
