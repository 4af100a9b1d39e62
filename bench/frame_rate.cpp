// SPDX-License-Identifier: GPL-2.0-or-later
// Frames a second that a dock applet shows: the damage the X server reports on its tile (the
// icon window its hints name, else the window itself), counted over a time. Any applet will do,
// so that the applet and its peers are measured alike.
// Usage: frame_rate CLASS SECONDS   (CLASS: the WM_CLASS name of the applet's window)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

Window findByClass(Display *display, Window window, const char *name) {
    XClassHint hint;
    if (XGetClassHint(display, window, &hint)) {
        bool found = hint.res_name && std::strcmp(hint.res_name, name) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
        if (found) return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; i++)
        found = findByClass(display, children[i], name);
    if (children) XFree(children);
    return found;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_rate CLASS SECONDS\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    Display *display = XOpenDisplay(nullptr);
    int eventBase, errorBase;
    if (!display || !XDamageQueryExtension(display, &eventBase, &errorBase)) return 1;
    Window tile = findByClass(display, DefaultRootWindow(display), argv[1]);
    if (tile == None) {
        std::fprintf(stderr, "frame_rate: no window of class %s\n", argv[1]);
        return 1;
    }
    if (XWMHints *hints = XGetWMHints(display, tile)) {
        if (hints->flags & IconWindowHint) tile = hints->icon_window;
        XFree(hints);
    }
    Damage damage = XDamageCreate(display, tile, XDamageReportNonEmpty);
    XFlush(display);
    long frames = 0;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != eventBase + XDamageNotify) continue;
            // Cleared at once, so the next drawing reports again: one report a frame.
            XDamageSubtract(display, damage, None, None);
            frames++;
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    std::printf("%.1f\n", frames / seconds);
    XCloseDisplay(display);
    return 0;
}
