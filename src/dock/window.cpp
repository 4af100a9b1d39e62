// SPDX-License-Identifier: GPL-2.0-or-later
#include "dock/dock.h"
#include "art/enlarge.h"

#include <X11/extensions/shape.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int WINDOW_SIZE = 64;
constexpr unsigned BORDER_WIDTH = 1;
constexpr unsigned SHEET_CLOSENESS = 40000; // per RGB component, of 65535
constexpr long EVENT_MASK = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            EnterWindowMask | LeaveWindowMask | PointerMotionMask | ExposureMask |
                            StructureNotifyMask;

enum { BACK, LABEL, DATA, WIND_GUST, STATION_TIME, COLOR_SYMBOLS };

const char *const SYMBOL_NAMES[COLOR_SYMBOLS] = {"BackColor", "LabelColor", "DataColor",
                                                 "WindGustColor", "StationTimeColor"};

void loadSheet(const char *const *sheetXpm, const char *const colors[COLOR_SYMBOLS], int scale) {
    // The enlarged text lives only for the load: the server keeps the pixels.
    std::vector<std::string> enlarged;
    std::vector<const char *> lines;
    if (scale > 1) enlarged = enlargeXpm(sheetXpm, scale);
    for (const std::string &line : enlarged) lines.push_back(line.c_str());
    if (!lines.empty()) sheetXpm = lines.data();

    XpmColorSymbol symbols[COLOR_SYMBOLS];
    for (int i = 0; i < COLOR_SYMBOLS; i++) {
        symbols[i].name = const_cast<char *>(SYMBOL_NAMES[i]);
        symbols[i].value = nullptr; // null: draw the symbol's colour with this pixel
        symbols[i].pixel = lookupColor(colors[i]);
    }

    XpmAttributes &a = dock.sheetAttributes;
    a.numsymbols = COLOR_SYMBOLS;
    a.colorsymbols = symbols;
    a.exactColors = False;
    a.closeness = SHEET_CLOSENESS;
    a.valuemask = XpmSize | XpmColorSymbols | XpmReturnPixels | XpmReturnExtensions |
                  XpmExactColors | XpmCloseness;
    int status =
        XpmCreatePixmapFromData(dock.display, dock.rootWindow, const_cast<char **>(sheetXpm),
                                &dock.masterSheet, &dock.sheetMask, &a);
    a.colorsymbols = nullptr; // the array dies with this frame
    if (status != XpmSuccess) {
        std::fputs("Not enough free colorcells.\n", stderr);
        std::exit(1);
    }
}

// A window manager that dies destroys its dock, and with it our icon window, while copies to
// that window are still on their way; those errors are expected and harmless.
Window lostIconWindow = None;
XErrorHandler xlibErrorHandler = nullptr;
const char *programName = "vandrel";

// Re-docking, in passes since the icon window was replaced. The new one must first outlive a
// short settling time: whoever destroyed one may destroy the next at once, and a window manager
// that finds a destroyed icon window in the hints of a map docks it anyway and keeps an empty
// slot for it. Then the window manager must give the main window back to the root, which it
// does within milliseconds when it does at all; the wait for that is bounded, with room for a
// busy machine.
constexpr int REDOCK_SETTLE_PASSES = 20;
constexpr int REDOCK_WAIT_PASSES = 300;
int redockPasses = 0; // 0 when the main window waits for nothing

[[noreturn]] void mainWindowLost() {
    std::fprintf(stderr, "%s: its window was destroyed by another X client\n", programName);
    std::exit(1);
}

int tolerateLostIconWindow(Display *display, XErrorEvent *error) {
    if (error->resourceid == dock.iconWindow || error->resourceid == lostIconWindow) return 0;
    // Copies and queries aimed at the main window fail only once it is gone.
    bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (missing && error->resourceid == dock.mainWindow) mainWindowLost();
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

bool redocking() {
    return redockPasses != 0;
}

void continueRedocking() {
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
    const XSizeHints &size = dock.sizeHints;
    dock.iconWindow =
        XCreateSimpleWindow(dock.display, dock.mainWindow, size.x, size.y, size.width, size.height,
                            BORDER_WIDTH, dock.blackPixel, dock.whitePixel);
    XSelectInput(dock.display, dock.iconWindow, EVENT_MASK);
    XShapeCombineMask(dock.display, dock.iconWindow, ShapeBounding, 0, 0, dock.shapeBitmap,
                      ShapeSet);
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
    if (window == dock.mainWindow) mainWindowLost();
}

void createDockWindow(int argc, char **argv, const char *const *sheetXpm,
                      const unsigned char *maskBits, int maskWidth, int maskHeight,
                      const char *backColor, const char *labelColor, const char *windGustColor,
                      const char *dataColor, const char *stationTimeColor, int scale) {
    const char *const colors[COLOR_SYMBOLS] = {backColor, labelColor, dataColor, windGustColor,
                                               stationTimeColor};
    dock.scale = scale;
    loadSheet(sheetXpm, colors, scale);

    XSizeHints &size = dock.sizeHints;
    size.flags = USPosition | USSize;
    size.x = 0;
    size.y = 0;
    dock.whitePixel = lookupColor("white");
    dock.blackPixel = lookupColor("black");
    int gravity = 0;
    XWMGeometry(dock.display, dock.screen, "", nullptr, BORDER_WIDTH, &size, &size.x, &size.y,
                &size.width, &size.height, &gravity);
    size.width = WINDOW_SIZE * scale;
    size.height = WINDOW_SIZE * scale;

    dock.mainWindow =
        XCreateSimpleWindow(dock.display, dock.rootWindow, size.x, size.y, size.width, size.height,
                            BORDER_WIDTH, dock.blackPixel, dock.whitePixel);
    dock.iconWindow =
        XCreateSimpleWindow(dock.display, dock.mainWindow, size.x, size.y, size.width, size.height,
                            BORDER_WIDTH, dock.blackPixel, dock.whitePixel);
    XSetWMNormalHints(dock.display, dock.mainWindow, &size);

    XClassHint classHint = {argv[0], argv[0]};
    XSetClassHint(dock.display, dock.mainWindow, &classHint);
    XSelectInput(dock.display, dock.mainWindow, EVENT_MASK);
    XSelectInput(dock.display, dock.iconWindow, EVENT_MASK);

    XTextProperty name;
    if (XStringListToTextProperty(&argv[0], 1, &name) == 0) {
        std::fprintf(stderr, "%s: can't allocate window name\n", argv[0]);
        std::exit(1);
    }
    XSetWMName(dock.display, dock.mainWindow, &name);
    XFree(name.value); // the server has its copy; nothing else refers to this one

    XGCValues values;
    values.foreground = dock.blackPixel;
    values.background = dock.whitePixel;
    values.graphics_exposures = False; // copies must not queue GraphicsExpose/NoExpose
    dock.gc = XCreateGC(dock.display, dock.rootWindow,
                        GCForeground | GCBackground | GCGraphicsExposures, &values);

    const std::vector<unsigned char> shape = enlargeBitmap(maskBits, maskWidth, maskHeight, scale);
    dock.shapeBitmap = XCreateBitmapFromData(dock.display, dock.mainWindow,
                                             reinterpret_cast<const char *>(shape.data()),
                                             maskWidth * scale, maskHeight * scale);
    XShapeCombineMask(dock.display, dock.mainWindow, ShapeBounding, 0, 0, dock.shapeBitmap,
                      ShapeSet);
    XShapeCombineMask(dock.display, dock.iconWindow, ShapeBounding, 0, 0, dock.shapeBitmap,
                      ShapeSet);

    XWMHints &hints = dock.wmHints;
    hints.initial_state = WithdrawnState;
    hints.icon_window = dock.iconWindow;
    hints.icon_x = size.x;
    hints.icon_y = size.y;
    hints.window_group = dock.mainWindow;
    hints.flags = StateHint | IconWindowHint | IconPositionHint | WindowGroupHint;
    XSetWMHints(dock.display, dock.mainWindow, &hints);

    XSetCommand(dock.display, dock.mainWindow, argv, argc);
    programName = argv[0];
    XMapWindow(dock.display, dock.mainWindow);
    xlibErrorHandler = XSetErrorHandler(tolerateLostIconWindow);
}
