// SPDX-License-Identifier: GPL-2.0-or-later
// The cost of one main-loop pass at a fixed moment, 2000-01-01 12:00:00 UTC: X requests, heap
// allocations and wall time per pass, on the display in DISPLAY. Run it under callgrind with
//   --collect-atstart=no --toggle-collect='measuredPasses*'
// to count the pass's instructions alone. Usage: pass_cost [PASSES [SCALE [-w | --measured]]],
// -w for the face in an ordinary window rather than the dock tile, --measured for a spot dated a
// month before and carried at each update (to 150, the same face).
#include "applet/applet.h"
#include "art/sheet.h"
#include "x11/home.h"
#include "ephemeris/ephemeris.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The X side's own names, as its files use them.
using namespace x11;

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
}

namespace {

bool counting = false;
long allocations = 0;

} // namespace

// The clock, frozen here rather than by libfaketime, whose poll() wrapper would be counted in
// every pass.
extern "C" time_t time(time_t *t) {
    const time_t MILLENNIUM_NOON = 946728000;
    if (t) *t = MILLENNIUM_NOON;
    return MILLENNIUM_NOON;
}

// Every heap allocation of the process passes here; only those inside the measured passes count.
extern "C" void *malloc(size_t n) {
    allocations += counting;
    return __libc_malloc(n);
}
extern "C" void *calloc(size_t n, size_t size) {
    allocations += counting;
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, size_t n) {
    allocations += counting;
    return __libc_realloc(p, n);
}

__attribute__((noinline)) void measuredPasses(int passes, int &counter) {
    for (int i = 0; i < passes; i++) runPass(Home::DOCK, ephemerisUpdateDue(counter));
}

int main(int argc, char **argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 10200;
    const int scale = argc > 2 ? std::atoi(argv[2]) : 1;
    const bool windowed = argc > 3 && std::strcmp(argv[3], "-w") == 0;
    const bool measured = argc > 3 && std::strcmp(argv[3], "--measured") == 0;
    char *appArgv[] = {const_cast<char *>("vandrel"), const_cast<char *>("150"), nullptr};
    if (!x11::connect(nullptr)) return 1;
    if (windowed)
        x11::makeWindow(appArgv, scale, nullptr);
    else
        x11::makeDock(appArgv, scale);
    spotLongitude = 150;
    spotMeasured = measured;
    spotMeasurement = {148, 36525 - 31.5, 2}; // 1999-12-01, 150.07 at the frozen moment
    updateSky();
    int counter = FIRST_UPDATE_COUNTER;
    // The first exposures and lazy allocations. No round trip after them: libX11 would then keep
    // the request on its list until some later event, and read the socket twice a pass for it,
    // as the applet, whose start-up ends in events, never does.
    for (int i = 0; i < 1000; i++) runPass(Home::DOCK, ephemerisUpdateDue(counter));

    unsigned long firstRequest = NextRequest(dock.display);
    auto start = std::chrono::steady_clock::now();
    counting = true;
    measuredPasses(passes, counter);
    counting = false;
    XSync(dock.display, False);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsigned long requests = NextRequest(dock.display) - firstRequest - 1; // less XSync's own

    std::printf("passes %d at scale %d%s\n", passes, scale,
                windowed   ? ", windowed"
                : measured ? ", spot measured"
                           : "");
    std::printf("X requests per pass %.2f\n", static_cast<double>(requests) / passes);
    std::printf("heap allocations per pass %.4f\n", static_cast<double>(allocations) / passes);
    std::printf("wall time per pass, server included %.2f us\n", seconds * 1e6 / passes);
    return 0;
}
