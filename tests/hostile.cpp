// SPDX-License-Identifier: GPL-2.0-or-later
// Another client on the applet's display, doing what any X client may: sending it made-up
// events, destroying its windows, and asking the server what the applet holds.
//
//   vandrel_hostile synthetic KIND N   N events of KIND for the icon and main windows in turn,
//                                      sent to the applet alone:
//                                      destroy, expose, configure, map, unmap, reparent, client
//   vandrel_hostile destroy-icon N MS  destroys the applet's icon window N times, each time as
//                                      soon as its hints name a new one, then waits MS ms
//   vandrel_hostile destroy-main       destroys the main window
//   vandrel_hostile count              prints "windows W pixmaps P gcs G" held by the applet
//   vandrel_hostile bare-tile          stands in for an applet left undocked: a main window of
//                                      class "vandrel" shown bare at 0,0 over its icon window,
//                                      until killed
//
// DISPLAY names the display; the applet is the first top-level window whose class ends in
// "vandrel". Exit status 2 when there is no such applet, 1 when a step times out.
#include "waiting.h"
#include "window_tree.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

constexpr double WAIT_SECONDS = 30; // for the applet to name a new icon window

Display *display;

int ignoreErrors(Display *, XErrorEvent *) {
    return 0; // a window destroyed twice, or gone before it is read: both are expected here
}

void sendSynthetic(const char *kind, long count, Window main) {
    Window icon = iconWindowOf(display, main);
    Window root = DefaultRootWindow(display);
    for (long i = 0; i < count; i++) {
        Window target = i % 2 == 0 ? icon : main;
        XEvent e = {};
        // In the structure events xany.window is the field "event", the window the event was
        // selected on; the window it tells of is another field, named here too: both are ours,
        // as in the events the server makes.
        e.xany.window = target;
        if (std::strcmp(kind, "destroy") == 0) {
            e.type = DestroyNotify;
            e.xdestroywindow.event = e.xdestroywindow.window = target;
        } else if (std::strcmp(kind, "expose") == 0) {
            e.type = Expose;
            e.xexpose.width = e.xexpose.height = 64;
        } else if (std::strcmp(kind, "configure") == 0) {
            e.type = ConfigureNotify;
            e.xconfigure.event = e.xconfigure.window = target;
            e.xconfigure.x = e.xconfigure.y = -5000;
            e.xconfigure.width = e.xconfigure.height = 1;
        } else if (std::strcmp(kind, "map") == 0) {
            e.type = MapNotify;
            e.xmap.event = e.xmap.window = target;
        } else if (std::strcmp(kind, "unmap") == 0) {
            e.type = UnmapNotify;
            e.xunmap.event = e.xunmap.window = target;
        } else if (std::strcmp(kind, "reparent") == 0) {
            e.type = ReparentNotify;
            e.xreparent.event = e.xreparent.window = target;
            // The icon window said to be taken into the main window, which a larger tile would
            // then shape to show; the main window said to be given to the root.
            e.xreparent.parent = target == icon ? main : root;
        } else if (std::strcmp(kind, "client") == 0) {
            e.type = ClientMessage;
            e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            e.xclient.format = 32;
            e.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
        } else {
            std::fprintf(stderr, "unknown event kind %s\n", kind);
            std::exit(2);
        }
        // To the window's creator alone, the applet: the window manager, which selects structure
        // events on the tile's windows too, would otherwise be told of them and undock it.
        XSendEvent(display, target, False, NoEventMask, &e);
    }
    XSync(display, False);
}

int destroyIcon(long times, int gapMs, Window main) {
    Window last = None;
    for (long i = 0; i < times; i++) {
        // Looked for every millisecond: each destroy comes as soon as it can.
        Window icon = None;
        bool named = waitUntil(
            WAIT_SECONDS,
            [&] {
                icon = iconWindowOf(display, main);
                return icon != None && icon != last;
            },
            0.001);
        if (!named) {
            std::fprintf(stderr, "destroy %ld: the applet named no new icon window\n", i + 1);
            return 1;
        }
        XDestroyWindow(display, icon);
        XSync(display, False);
        last = icon;
        if (gapMs > 0) sleepSeconds(gapMs / 1000.0);
    }
    return 0;
}

int countResources(Window main) {
    int clients = 0;
    XResClient *list = nullptr;
    if (!XResQueryClients(display, &clients, &list)) {
        std::fputs("no X-Resource extension\n", stderr);
        return 2;
    }
    XID base = None;
    for (int i = 0; i < clients; i++)
        if ((main & ~list[i].resource_mask) == list[i].resource_base) base = list[i].resource_base;
    XFree(list);
    int kinds = 0;
    XResType *types = nullptr;
    if (base == None || !XResQueryClientResources(display, base, &kinds, &types)) return 2;
    unsigned windows = 0, pixmaps = 0, gcs = 0;
    for (int i = 0; i < kinds; i++) {
        char *name = XGetAtomName(display, types[i].resource_type);
        if (std::strcmp(name, "WINDOW") == 0) windows = types[i].count;
        if (std::strcmp(name, "PIXMAP") == 0) pixmaps = types[i].count;
        if (std::strcmp(name, "GC") == 0) gcs = types[i].count;
        XFree(name);
    }
    XFree(types);
    std::printf("windows %u pixmaps %u gcs %u\n", windows, pixmaps, gcs);
    return 0;
}

// What a window manager that acts on a stale map request for a dead applet's window ids leaves
// of its successor: the main window mapped on the root, outside any dock, over its icon window.
[[noreturn]] void showBareTile() {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes bare;
    bare.override_redirect = True; // shown where it is, framed by nobody
    bare.background_pixel = BlackPixel(display, screen);
    Window main =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, 64, 64, 1, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &bare);
    Window icon = XCreateSimpleWindow(display, main, 0, 0, 64, 64, 1, BlackPixel(display, screen),
                                      WhitePixel(display, screen));
    char name[] = "vandrel";
    XClassHint hint = {name, name};
    XSetClassHint(display, main, &hint);
    XWMHints hints = {};
    hints.flags = IconWindowHint;
    hints.icon_window = icon;
    XSetWMHints(display, main, &hints);
    XMapWindow(display, icon);
    XMapWindow(display, main);
    XSync(display, False);
    for (;;) pause();
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: vandrel_hostile synthetic KIND N | destroy-icon N MS | destroy-main | "
                   "count | bare-tile\n",
                   stderr);
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) return 2;
    XSetErrorHandler(ignoreErrors);
    std::string command = argv[1];
    if (command == "bare-tile") showBareTile();
    Window main = findWindowByClass(display, "vandrel", 0);
    if (main == None) {
        std::fputs("no applet on the display\n", stderr);
        return 2;
    }
    int status = 0;
    if (command == "synthetic" && argc == 4)
        sendSynthetic(argv[2], std::atol(argv[3]), main);
    else if (command == "destroy-icon" && argc == 4)
        status = destroyIcon(std::atol(argv[2]), std::atoi(argv[3]), main);
    else if (command == "destroy-main") {
        XDestroyWindow(display, main);
        XSync(display, False);
    } else if (command == "count")
        status = countResources(main);
    else
        status = 2;
    XCloseDisplay(display);
    return status;
}
