// SPDX-License-Identifier: GPL-2.0-or-later
// The connection to the X server.
#include "x11/home.h"
#include "error/fatal.h"

#include <string>

namespace x11 {

DockContext dock;

namespace {

// libX11's own report of a lost server takes one line or two, as the failing call finds it, and
// ends them in carriage returns: the program's one line instead, and the same status.
int connectionLost(Display *display) {
    fatal(std::string("lost the connection to the X server ") + DisplayString(display));
}

} // namespace

bool connect(const char *name) {
    dock.display = XOpenDisplay(name);
    if (dock.display == nullptr) return false;
    XSetIOErrorHandler(connectionLost);
    dock.screen = DefaultScreen(dock.display);
    dock.rootWindow = RootWindow(dock.display, dock.screen);
    return true;
}

} // namespace x11
