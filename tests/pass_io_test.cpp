// SPDX-License-Identifier: GPL-2.0-or-later
// The main loop's pass: what it asks of the kernel about the X connection, one write that sends
// everything, one read, one wait for the socket to take the write, counted by standing in for
// the C library's socket calls in this test program; and how often it updates the ephemeris.
#include "x11_fixture.h"

#include "applet/applet.h"
#include "ephemeris/ephemeris.h"

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

struct Calls {
    long writes, reads, waits;
};

bool counting = false;
int watched = -1;
Calls calls;

template <typename Function>
Function real(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void count(int fd, long Calls::*kind) {
    if (counting && fd == watched) calls.*kind += 1;
}

} // namespace

// libxcb writes with writev, reads with recvmsg and waits with poll; nothing else of libX11 and
// libxcb touches the socket.
extern "C" {
ssize_t writev(int fd, const struct iovec *iov, int count) {
    ::count(fd, &Calls::writes);
    return real<ssize_t (*)(int, const struct iovec *, int)>("writev")(fd, iov, count);
}
ssize_t recvmsg(int fd, struct msghdr *message, int flags) {
    ::count(fd, &Calls::reads);
    return real<ssize_t (*)(int, struct msghdr *, int)>("recvmsg")(fd, message, flags);
}
int poll(struct pollfd *fds, nfds_t count, int timeout) {
    for (nfds_t i = 0; i < count; i++) ::count(fds[i].fd, &Calls::waits);
    return real<int (*)(struct pollfd *, nfds_t, int)>("poll")(fds, count, timeout);
}
}

namespace {

class PassIo : public DockOnXvfb {};

// Enough passes for libX11's own round trip for its sequence numbers to fall among them: each of
// them writes once, with the frame in it, and waits once for the socket to take it. They read
// once, but for the few in which an event arrives, whose read finds it and then finds nothing.
// A short sleep between passes, as the applet's own, lets the server keep up, so that no write
// waits for room in the socket.
TEST_F(PassIo, OneWriteAndOneReadAPass) {
    startApplet(150);
    int counter = FIRST_UPDATE_COUNTER;
    // The fixture ends in a round trip, and libX11 forgets the request only when a later
    // response arrives: until then it reads the socket twice a time. The applet's own start-up
    // ends in the events of its map; an event of our own puts this connection where its is.
    sendOurselvesAnEvent();
    for (int i = 0; i < 100; i++) runPass(Home::DOCK, ephemerisUpdateDue(counter));
    watched = ConnectionNumber(dock.display);
    // libX11 makes its round trip when about 61,400 requests are unanswered.
    const unsigned long until = NextRequest(dock.display) + 70000;
    long passes = 0, reads = 0;
    for (int i = 0; NextRequest(dock.display) < until; i++, passes++) {
        calls = {};
        counting = true;
        runPass(Home::DOCK, ephemerisUpdateDue(counter));
        counting = false;
        // The pause that stands between two passes of the applet, shortened from its 10 ms so
        // that the 4,000 passes take seconds: a span of idle time, as the socket sees in life,
        // not a wait for anything. The counts hold however fast the server answers.
        usleep(500);
        ASSERT_EQ(calls.writes, 1) << "pass " << i;
        ASSERT_EQ(calls.waits, 1) << "pass " << i;
        reads += calls.reads;
    }
    EXPECT_LE(reads, passes + 100) << "a second read in many of " << passes << " passes";
}

// The ephemeris is brought up to date on the first pass, then on every 102nd.
TEST(UpdateCadence, FirstPassThenEvery102nd) {
    int counter = FIRST_UPDATE_COUNTER;
    std::vector<int> updates;
    for (int pass = 1; pass <= 310; pass++)
        if (ephemerisUpdateDue(counter)) updates.push_back(pass);
    EXPECT_EQ(updates, (std::vector<int>{1, 103, 205, 307}));
}

} // namespace
