// SPDX-License-Identifier: GPL-2.0-or-later
// The face in an ordinary top-level window, for desks that have no dock for withdrawn windows:
// its hints, keeping the face in its middle whatever size it is given, and closing it.
#include "art/sheet.h"
#include "x11/home.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace x11 {

namespace {

enum { WM_PROTOCOLS, WM_DELETE_WINDOW, NET_WM_STATE, SKIP_TASKBAR, SKIP_PAGER, ATOMS };
const char *const ATOM_NAMES[ATOMS] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_STATE",
                                       "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};

int windowWidth = 0, windowHeight = 0; // as the server last said

void placeFace(int width, int height) {
    const int side = TILE_SIZE * dock.scale;
    dock.faceX = (width - side) / 2;
    dock.faceY = (height - side) / 2;
    XShapeCombineMask(dock.display, dock.mainWindow, ShapeBounding, dock.faceX, dock.faceY,
                      dock.shapeBitmap, ShapeSet);
}

} // namespace

void makeWindow(char **argv, int scale, const Position *place) {
    dock.scale = scale;
    dock.windowed = true;
    loadSheet(masterSheetXpm);
    dock.whitePixel = lookupColor("white");
    dock.blackPixel = lookupColor("black");
    const int side = TILE_SIZE * scale;
    dock.shownWidth = dock.shownHeight = side;
    windowWidth = windowHeight = side;

    // A fixed size: tiling window managers float such a window rather than tile it.
    XSizeHints &size = dock.sizeHints;
    size.flags = PSize | PMinSize | PMaxSize;
    size.width = size.min_width = size.max_width = side;
    size.height = size.min_height = size.max_height = side;
    if (place) {
        // The corner the place counts from is the window's own, as its gravity tells the window
        // manager.
        const int right = DisplayWidth(dock.display, dock.screen) - side - place->x;
        const int bottom = DisplayHeight(dock.display, dock.screen) - side - place->y;
        size.x = place->fromRight ? right : place->x;
        size.y = place->fromBottom ? bottom : place->y;
        size.win_gravity = place->fromRight
                               ? (place->fromBottom ? SouthEastGravity : NorthEastGravity)
                               : (place->fromBottom ? SouthWestGravity : NorthWestGravity);
        size.flags |= USPosition | PWinGravity;
    }
    // Its background is the black of the face's panel: what a larger window shows around the
    // face where a window manager or a compositor shows more than the shape.
    dock.mainWindow = XCreateSimpleWindow(dock.display, dock.rootWindow, size.x, size.y, side, side,
                                          0, dock.blackPixel, dock.blackPixel);
    XSetWMNormalHints(dock.display, dock.mainWindow, &size);
    XSelectInput(dock.display, dock.mainWindow, EVENT_MASK);
    nameMainWindow(argv);
    createCopyGc();
    makeShapeBitmap();
    placeFace(side, side);

    // The keyboard stays with the window the user chose: the applet takes no input.
    XWMHints &hints = dock.wmHints;
    hints.flags = StateHint | InputHint | WindowGroupHint;
    hints.initial_state = NormalState;
    hints.input = False;
    hints.window_group = dock.mainWindow;
    XSetWMHints(dock.display, dock.mainWindow, &hints);

    Atom atoms[ATOMS];
    XInternAtoms(dock.display, const_cast<char **>(ATOM_NAMES), ATOMS, False, atoms);
    dock.wmProtocols = atoms[WM_PROTOCOLS];
    dock.wmDeleteWindow = atoms[WM_DELETE_WINDOW];
    XSetWMProtocols(dock.display, dock.mainWindow, &dock.wmDeleteWindow, 1);
    const Atom state[] = {atoms[SKIP_TASKBAR], atoms[SKIP_PAGER]};
    XChangeProperty(dock.display, dock.mainWindow, atoms[NET_WM_STATE], XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(state), 2);

    recordCommand(argv);
    XMapWindow(dock.display, dock.mainWindow);
    tolerateLostWindows();
}

bool windowResized(Window window, int width, int height) {
    if (!dock.windowed || window != dock.mainWindow) return false;
    if (width == windowWidth && height == windowHeight) return false; // moved, not resized
    windowWidth = width;
    windowHeight = height;
    // XWayland hands the compositor the pixels outside the shape too, and they keep whatever
    // was last drawn there: cleared whole while unshaped, the face drawn where it was cannot
    // stay beside the new one.
    XShapeCombineMask(dock.display, dock.mainWindow, ShapeBounding, 0, 0, None, ShapeSet);
    XClearWindow(dock.display, dock.mainWindow);
    placeFace(width, height);
    return true;
}

bool asksToClose(const XClientMessageEvent &message) {
    return dock.windowed && message.window == dock.mainWindow &&
           message.message_type == dock.wmProtocols && message.format == 32 &&
           static_cast<Atom>(message.data.l[0]) == dock.wmDeleteWindow;
}

} // namespace x11
