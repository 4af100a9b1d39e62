// SPDX-License-Identifier: GPL-2.0-or-later
// Milliseconds from starting the applet to its first composed frame on the screen, on a private
// Xvfb with the clock frozen; the median of several starts. Usage: startup_time [RUNS [SCALE]]
#include "frozen_applet.h"
#include "pictures.h"
#include "virtual_display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::string scale = argc > 2 ? argv[2] : "1";
    const Face want = enlarged(millenniumFace(), std::stoi(scale));
    Xvfb x = startXvfb();
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        auto start = std::chrono::steady_clock::now();
        FrozenApplet app = startFrozenApplet(x, {"--scale", scale, "150"}, MILLENNIUM_NOON, false,
                                             {"FAKETIME_DONT_FAKE_MONOTONIC=1"});
        // Polled without a pause, to see the first frame as soon as it is there.
        while (app.main != None) {
            XWindowAttributes a;
            XGetWindowAttributes(app.display, app.main, &a);
            if (a.map_state == IsViewable &&
                firstPanelDifference(readFace(app.display, app.main, 0, 0, want.size), want)
                    .empty())
                break;
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "start-up to first frame at scale %s: median %.1f ms, fastest %.1f ms, slowest %.1f ms "
        "(%d runs)\n",
        scale.c_str(), times[times.size() / 2], times.front(), times.back(), runs);
    return 0;
}
