// SPDX-License-Identifier: GPL-2.0-or-later
// When another client destroys our windows, or a window manager dies with its dock: the icon
// window is replaced and docked again, the main window's loss ends the applet, and the errors
// of requests already on their way to a lost window are let pass.
#include "x11/home.h"
#include "error/fatal.h"

#include <X11/extensions/shape.h>
#include <poll.h>

namespace x11 {

namespace {

// A window manager that dies destroys its dock, and with it our icon window, while copies to
// that window are still on their way; those errors are expected and harmless.
Window lostIconWindow = None;
XErrorHandler xlibErrorHandler = nullptr;

// Re-docking, in passes since the icon window was replaced. The new one must first outlive a
// short settling time: whoever destroyed one may destroy the next at once, and a window manager
// that finds a destroyed icon window in the hints of a map docks it anyway and keeps an empty
// slot for it. Then the window manager must give the main window back to the root, which it
// does within milliseconds when it does at all; the wait for that is bounded, with room for a
// busy machine.
constexpr int REDOCK_SETTLE_PASSES = 20;
constexpr int REDOCK_WAIT_PASSES = 300;
int redockPasses = 0; // 0 when the main window waits for nothing

// How long a server that destroyed the main window has to drop the connection too: a second of
// quiet, counted in slices that the socket stays silent, not by the clock, which a test may have
// frozen; and a bound on what is read meanwhile.
constexpr int LAST_WORDS_SLICES = 20;
constexpr int LAST_WORDS_SLICE_MS = 50;
constexpr int LAST_WORDS_READS = 1000;

// Reads what the server sends meanwhile: a connection that ends ends the process through Xlib's
// handler, with its one line.
void awaitLostConnection() {
    for (int quiet = 0, reads = 0; quiet < LAST_WORDS_SLICES && reads < LAST_WORDS_READS;) {
        pollfd connection = {ConnectionNumber(dock.display), POLLIN, 0};
        if (poll(&connection, 1, LAST_WORDS_SLICE_MS) > 0) {
            XEventsQueued(dock.display, QueuedAfterReading);
            reads++;
        } else {
            quiet++;
        }
    }
}

// Set when the server says the main window is gone, by its event or by an error; the next pass
// ends the applet, out of Xlib's handlers.
bool mainWindowGone = false;

// A server on its way down may destroy the window a moment before it drops the connection
// (XWayland, as mutter ends, takes the frames with it first): given that moment, the line says
// what happened.
[[noreturn]] void mainWindowLost() {
    awaitLostConnection();
    fatal("its window was destroyed by another X client");
}

int tolerateLostIconWindow(Display *display, XErrorEvent *error) {
    const XID lost = error->resourceid;
    if (lost != None && (lost == dock.iconWindow || lost == lostIconWindow)) return 0;
    // Copies and queries aimed at the main window fail only once it is gone.
    bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (missing && error->resourceid == dock.mainWindow) {
        mainWindowGone = true;
        return 0;
    }
    return xlibErrorHandler(display, error);
}

// The main window's shape: the panel while it holds the icon window, nothing while a dock shows
// the icon window elsewhere. Fluxbox leaves the main window of a docked applet mapped at
// (-100, -100), out of sight only for a tile smaller than 100 pixels; a larger one would show a
// corner of its face at the top left of the screen.
void shapeMainWindow(bool holdsIconWindow) {
    if (dock.scale == 1) return; // wholly off the screen there, and left as it always was
    if (holdsIconWindow)
        XShapeCombineMask(dock.display, dock.mainWindow, ShapeBounding, 0, 0, dock.shapeBitmap,
                          ShapeSet);
    else
        XShapeCombineRectangles(dock.display, dock.mainWindow, ShapeBounding, 0, 0, nullptr, 0,
                                ShapeSet, Unsorted);
}

Window parentOf(Window window) {
    Window root, parent = None, *children = nullptr;
    unsigned count;
    XQueryTree(dock.display, window, &root, &parent, &children, &count);
    if (children) XFree(children);
    return parent;
}

} // namespace

void tolerateLostWindows() {
    xlibErrorHandler = XSetErrorHandler(tolerateLostIconWindow);
}

bool redocking() {
    return redockPasses != 0;
}

void keepHome() {
    if (mainWindowGone) mainWindowLost();
    if (redockPasses == 0 || ++redockPasses <= REDOCK_SETTLE_PASSES) return;
    // Mapped while a dock still holds it, the window would be shown in the dock's place and the
    // window manager would see no map to dock it again.
    if (parentOf(dock.mainWindow) != dock.rootWindow) {
        if (redockPasses <= REDOCK_WAIT_PASSES) return;
        // A window manager that docked it while its icon window was being destroyed may keep it
        // for good: taken back to the root, it is mapped where the window manager sees it.
        XReparentWindow(dock.display, dock.mainWindow, dock.rootWindow, dock.sizeHints.x,
                        dock.sizeHints.y);
    }
    redockPasses = 0;
    XMapWindow(dock.display, dock.mainWindow);
}

void replaceIconWindow() {
    lostIconWindow = dock.iconWindow;
    dock.iconWindow = createIconWindow();
    shapeMainWindow(true);
    dock.wmHints.icon_window = dock.iconWindow;
    XSetWMHints(dock.display, dock.mainWindow, &dock.wmHints);
    // A window manager docks an applet when its main window is mapped, at its own start-up or
    // through a map request; withdrawn and mapped again, it is docked by the one running now
    // or by the next.
    XWithdrawWindow(dock.display, dock.mainWindow, dock.screen);
    redockPasses = 1;
}

void windowReparented(Window window, Window parent) {
    if (window == dock.iconWindow) shapeMainWindow(parent == dock.mainWindow);
}

void windowDestroyed(Window window) {
    if (window == dock.iconWindow) replaceIconWindow();
    if (window == dock.mainWindow) mainWindowGone = true;
}

} // namespace x11
