// SPDX-License-Identifier: GPL-2.0-or-later
// Inside the X side: its resources (display, the withdrawn main window and its icon window or,
// for a desk without a dock, one ordinary window, the sheet pixmap that is both artwork store and
// frame buffer, and the one GC every copy uses) and what its files share.
#pragma once

#include "x11/x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>

namespace x11 {

struct DockContext {
    Display *display;
    int screen;
    Window rootWindow;
    Window mainWindow;
    Window iconWindow;
    Pixmap masterSheet;
    XpmAttributes sheetAttributes;
    GC gc;
    unsigned long whitePixel;
    unsigned long blackPixel;
    XSizeHints sizeHints;
    XWMHints wmHints;
    Pixmap shapeBitmap;
    // Screen pixels to a face pixel's side, set once at start-up. The sheet and the shape are
    // held enlarged by it and every copy is multiplied by it on its way out, so that everything
    // else counts in face pixels.
    int scale = 1;
    // Where the main window shows the face, and how much of the sheet a refresh copies there: at
    // (0, 0) the whole sheet, which the tile's windows clip to the face; in an ordinary window,
    // which a window manager may make larger, the face alone, in the middle.
    int faceX = 0, faceY = 0;
    unsigned shownWidth = 0, shownHeight = 0;
    // An ordinary window (iconWindow None), and the atoms of the message that closes it.
    bool windowed = false;
    Atom wmProtocols = None, wmDeleteWindow = None;
};

// The pause that closes a pass.
constexpr unsigned PASS_SLEEP_US = 10000;

// Face pixels to a side of the tile, and the events both kinds of window select.
constexpr int TILE_SIZE = 64;
constexpr long EVENT_MASK = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask |
                            StructureNotifyMask;

extern DockContext dock;

unsigned long lookupColor(const char *name);

// masterSheet from the XPM data at dock.scale; a sheet that cannot be loaded ends the process.
void loadSheet(const char *const *sheetXpm);
// shapeBitmap from the compiled-in mask at dock.scale.
void makeShapeBitmap();
// A new icon window in the main window, shaped, selecting the events the loop acts on.
Window createIconWindow();
// WM_CLASS and WM_NAME of the main window from argv[0]; a name that cannot be made ends the
// process.
void nameMainWindow(char **argv);
// WM_COMMAND of the main window: argv up to its null entry.
void recordCommand(char **argv);
// The GC of every copy, which raises no exposures.
void createCopyGc();
// Installs the X error handler of both homes: it lets pass errors about a lost icon window
// (see replaceIconWindow) and those that say the main window is gone, which keepHome then ends
// the applet for; every other error keeps Xlib's fatal default.
void tolerateLostWindows();
// The server's word that a window now has this size: an ordinary window keeps the face whole in
// its middle, its shape moving with it. True when the face moved and must be drawn again.
bool windowResized(Window window, int width, int height);
// Whether the message is the window manager's request to close the ordinary window.
bool asksToClose(const XClientMessageEvent &message);

// After the icon window was destroyed under us (a window manager that dies takes its dock with
// it): a new one, named in the hints, and the main window withdrawn to be docked anew. It is
// mapped again by keepHome.
void replaceIconWindow();
// Called on every pass: ends the applet when its main window is gone (given a second for a
// server on its way down to drop the connection first, which says so instead); maps the
// withdrawn main window once its new icon window has lived a moment and the window manager has
// given it back to the root, or after a few seconds' wait; does nothing when no window waits.
void keepHome();
// Whether the main window waits to be mapped again.
bool redocking();
// A window reported reparented by the server: at a scale above 1 the main window shows nothing
// while a dock holds its icon window, and the face again once the icon window is back in it.
void windowReparented(Window window, Window parent);
// A window reported destroyed by the server: the icon window is replaced; without the main
// window the applet ends in keepHome, with status 1 and a line on standard error.
void windowDestroyed(Window window);

// The frame's copies on the sheet, one request each with no call between. Coordinates are the
// artwork's pixels; the sheet holds each as a block of dock.scale squared.
inline void replayFrame(const FramePlan &frame) {
    const int s = dock.scale;
    for (int i = 0; i < frame.count; i++) {
        const SheetCopy &c = frame.copies[i];
        XCopyArea(dock.display, dock.masterSheet, dock.masterSheet, dock.gc, c.from.x * s,
                  c.from.y * s, c.from.width * s, c.from.height * s, c.to.x * s, c.to.y * s);
    }
}
void refreshWindows();
// Sends every request queued in one write, then reads once what the server has sent, for the
// next pass to take from the queue.
void flushRequests();
// An event to the main window that only this connection receives: once it arrives, libX11 knows
// every request sent before it answered.
void sendOurselvesAnEvent();

} // namespace x11
