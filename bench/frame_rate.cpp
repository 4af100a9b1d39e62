// SPDX-License-Identifier: GPL-2.0-or-later
// Frames a second that a dock applet shows: the damage the X server reports on its tile (the
// icon window its hints name, else the window itself), counted over a time. Any applet will do,
// so that the applet and its peers are measured alike.
// Usage: frame_rate CLASS SECONDS   (CLASS: the end of the WM_CLASS name of the applet's window)
#include "window_tree.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_rate CLASS SECONDS\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    Display *display = XOpenDisplay(nullptr);
    int eventBase, errorBase;
    if (!display || !XDamageQueryExtension(display, &eventBase, &errorBase)) return 1;
    Window tile = findWindowByClass(display, argv[1], 0);
    if (tile == None) {
        std::fprintf(stderr, "frame_rate: no window of class %s\n", argv[1]);
        return 1;
    }
    if (Window icon = iconWindowOf(display, tile); icon != None) tile = icon;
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
