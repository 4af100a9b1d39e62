// SPDX-License-Identifier: GPL-2.0-or-later
// The applet's windows as another client finds them in the server's tree: by class, through the
// hints, up through their parents to the screen.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// The first window below root whose WM_CLASS name ends in suffix, waiting up to seconds; None
// when there is none by then.
Window findWindowByClass(Display *display, const char *suffix, double seconds);

// The icon window that main's hints name other than except, waiting up to seconds; None when
// there is none by then. The applet sets its hints after its class, so a window found by class
// may not have them yet.
Window iconWindowOf(Display *display, Window main, double seconds = 0, Window except = None);

// The 32-bit items of a window's property of that type, such as a list of atoms or windows;
// empty when it has none.
std::vector<unsigned long> listProperty(Display *display, Window window, const char *name,
                                        Atom type);

// The window's parent, None when the window is gone.
Window parentOf(Display *display, Window window);

// Whether window is viewable within seconds.
bool waitViewable(Display *display, Window window, double seconds);

struct WindowInfo {
    bool viewable = false;
    int x = 0, y = 0;              // on the screen
    bool onScreen = false;         // viewable, and some of its shape inside every ancestor and
                                   // the screen
    std::vector<Window> ancestors; // parent first, root last
};

WindowInfo inspect(Display *display, Window window);
