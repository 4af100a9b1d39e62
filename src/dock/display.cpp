// SPDX-License-Identifier: GPL-2.0-or-later
#include "dock/dock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

DockContext dock;

const char *scanDisplayName(char *const *argv) {
    const char *name = nullptr;
    // The entry after "-display" is compared too, so "-display -display B" names B.
    for (int i = 1; argv[i] != nullptr; i++)
        if (std::strcmp(argv[i], "-display") == 0) name = argv[i + 1];
    return name;
}

void connectDisplay(int, char **argv) {
    const char *name = scanDisplayName(argv);
    dock.display = XOpenDisplay(name);
    if (dock.display == nullptr) {
        std::fprintf(stderr, "%s: can't open display %s\n", argv[0], XDisplayName(name));
        std::exit(1);
    }
    dock.screen = DefaultScreen(dock.display);
    dock.rootWindow = RootWindow(dock.display, dock.screen);
}

unsigned long lookupColor(const char *name) {
    XWindowAttributes attributes;
    XGetWindowAttributes(dock.display, dock.rootWindow, &attributes);
    XColor color = {};
    // An unparsable name would leave the components unset; pixel 0 is the documented fallback.
    if (!XParseColor(dock.display, attributes.colormap, name, &color)) return 0;
    color.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dock.display, attributes.colormap, &color);
    return color.pixel;
}

namespace {

// libX11 makes a round trip of its own when about 61,400 requests are unanswered, to keep its
// 16-bit sequence numbers in step, and that would add a write and reads to a pass. An event that
// we send ourselves well before then is the answer that spares it; on a quiet desk nothing else
// answers, and this costs one request in 3,000 passes.
constexpr unsigned long UNANSWERED_REQUESTS = 57344;

unsigned long awaitedAnswer = 0; // the request whose event is on its way, 0 for none

} // namespace

void sendOurselvesAnEvent() {
    XEvent answer = {};
    answer.xclient.type = ClientMessage;
    answer.xclient.window = dock.mainWindow;
    answer.xclient.format = 32;
    // With no event mask it goes to the window's creator alone; the loop takes it as one more
    // made-up event.
    XSendEvent(dock.display, dock.mainWindow, False, NoEventMask, &answer);
}

void flushRequests() {
    const unsigned long processed = LastKnownRequestProcessed(dock.display);
    if (awaitedAnswer != 0 && processed >= awaitedAnswer) awaitedAnswer = 0;
    if (awaitedAnswer == 0 && NextRequest(dock.display) - processed > UNANSWERED_REQUESTS) {
        awaitedAnswer = NextRequest(dock.display);
        sendOurselvesAnEvent();
    }
    XFlush(dock.display);
}
