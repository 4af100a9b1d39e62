// SPDX-License-Identifier: GPL-2.0-or-later
// The connection to the X server.
#include "dock/dock.h"
#include "error/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DockContext dock;

namespace {

// libX11's own report of a lost server takes one line or two, as the failing call finds it, and
// ends them in carriage returns: the program's one line instead, and the same status.
int connectionLost(Display *display) {
    fatal(std::string("lost the connection to the X server ") + DisplayString(display));
}

} // namespace

const char *scanDisplayName(char *const *argv) {
    const char *name = nullptr;
    // The entry after "-display" is compared too, so "-display -display B" names B.
    for (int i = 1; argv[i] != nullptr; i++)
        if (std::strcmp(argv[i], "-display") == 0) name = argv[i + 1];
    return name;
}

bool openDisplay(char **argv) {
    dock.display = XOpenDisplay(scanDisplayName(argv));
    if (dock.display == nullptr) return false;
    XSetIOErrorHandler(connectionLost);
    dock.screen = DefaultScreen(dock.display);
    dock.rootWindow = RootWindow(dock.display, dock.screen);
    return true;
}

void connectDisplay(int, char **argv) {
    if (!openDisplay(argv))
        fatal(std::string("can't open display ") + XDisplayName(scanDisplayName(argv)));
}
