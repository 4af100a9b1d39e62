// SPDX-License-Identifier: GPL-2.0-or-later
// The withdrawn main window and its icon window, their hints and the GC every copy uses.
#include "art/sheet.h"
#include "x11/home.h"
#include "error/fatal.h"

#include <X11/extensions/shape.h>

#include <cstdio>
#include <cstdlib>

namespace x11 {

namespace {

constexpr unsigned BORDER_WIDTH = 1;

} // namespace

// WM_CLASS takes argv[0] as both instance and class; WM_NAME is made from a list of that one
// string, and a failed conversion ends the process.
void nameMainWindow(char **argv) {
    XClassHint classHint = {argv[0], argv[0]};
    XSetClassHint(dock.display, dock.mainWindow, &classHint);
    XTextProperty name;
    if (XStringListToTextProperty(&argv[0], 1, &name) == 0) {
        fatal("can't allocate window name");
    }
    XSetWMName(dock.display, dock.mainWindow, &name);
    XFree(name.value); // the server has its copy; nothing else refers to this one
}

void createCopyGc() {
    XGCValues values;
    values.foreground = dock.blackPixel;
    values.background = dock.whitePixel;
    values.graphics_exposures = False; // copies must not queue GraphicsExpose/NoExpose
    dock.gc = XCreateGC(dock.display, dock.rootWindow,
                        GCForeground | GCBackground | GCGraphicsExposures, &values);
}

// Entries are counted up to argv's null entry, so argv must end with one, as main's does.
void recordCommand(char **argv) {
    int argc = 0;
    while (argv[argc] != nullptr) argc++;
    XSetCommand(dock.display, dock.mainWindow, argv, argc);
}

// Made a child of the main window at the size hints' position and size, so dock.sizeHints and
// dock.shapeBitmap must be set before it is called; the shape clips it to the face.
Window createIconWindow() {
    const XSizeHints &size = dock.sizeHints;
    Window icon = XCreateSimpleWindow(dock.display, dock.mainWindow, size.x, size.y, size.width,
                                      size.height, BORDER_WIDTH, dock.blackPixel, dock.whitePixel);
    XSelectInput(dock.display, icon, EVENT_MASK);
    XShapeCombineMask(dock.display, icon, ShapeBounding, 0, 0, dock.shapeBitmap, ShapeSet);
    return icon;
}

// The order matters: the sheet is loaded before its size is read, the colours before the windows
// that use them, the main window before the shape bitmap made against it, and that bitmap before
// the icon window shaped by it.
void makeDock(char **argv, int scale) {
    dock.scale = scale;
    loadSheet(masterSheetXpm);
    // A refresh copies this whole sheet to (0, 0), and the windows' shapes clip it to the face.
    dock.shownWidth = dock.sheetAttributes.width;
    dock.shownHeight = dock.sheetAttributes.height;

    XSizeHints &size = dock.sizeHints;
    size.flags = USPosition | USSize;
    size.x = 0;
    size.y = 0;
    dock.whitePixel = lookupColor("white");
    dock.blackPixel = lookupColor("black");
    // At scale 2, for example, the window is 128 by 128 pixels.
    size.width = TILE_SIZE * scale;
    size.height = TILE_SIZE * scale;

    dock.mainWindow =
        XCreateSimpleWindow(dock.display, dock.rootWindow, size.x, size.y, size.width, size.height,
                            BORDER_WIDTH, dock.blackPixel, dock.whitePixel);
    XSetWMNormalHints(dock.display, dock.mainWindow, &size);
    XSelectInput(dock.display, dock.mainWindow, EVENT_MASK);
    nameMainWindow(argv);
    createCopyGc();

    makeShapeBitmap();
    XShapeCombineMask(dock.display, dock.mainWindow, ShapeBounding, 0, 0, dock.shapeBitmap,
                      ShapeSet);
    dock.iconWindow = createIconWindow();

    XWMHints &hints = dock.wmHints;
    // Withdrawn, with an icon window named: a dock shows the icon window rather than a framed main
    // window.
    hints.initial_state = WithdrawnState;
    hints.icon_window = dock.iconWindow;
    hints.icon_x = size.x;
    hints.icon_y = size.y;
    hints.window_group = dock.mainWindow;
    hints.flags = StateHint | IconWindowHint | IconPositionHint | WindowGroupHint;
    XSetWMHints(dock.display, dock.mainWindow, &hints);

    recordCommand(argv);
    XMapWindow(dock.display, dock.mainWindow);
    // Installed once both windows exist, so its checks against dock.iconWindow and dock.mainWindow
    // compare real windows.
    tolerateLostWindows();
}

} // namespace x11
