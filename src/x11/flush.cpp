// SPDX-License-Identifier: GPL-2.0-or-later
// Sending a pass's requests in one write, without libX11's own round trips.
#include "x11/home.h"

namespace x11 {

namespace {

// libX11 makes a round trip of its own when about 61,400 requests are unanswered, to keep its
// 16-bit sequence numbers in step, and that would add a write and reads to a pass. An event that
// we send ourselves well before then is the answer that spares it; on a quiet desk nothing else
// answers, and this costs one request in about 3,400 passes.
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

} // namespace x11
