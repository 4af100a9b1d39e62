// SPDX-License-Identifier: GPL-2.0-or-later
// The loop that shows the face, one pass for every home: on X a pass every 10 ms, the sky updated
// every 102nd; the Wayland tile asleep between passes, since a compositor keeps the last buffer
// it was given and redraws nothing by itself, woken by the next update or by the compositor.
#include "applet/applet.h"
#include "ephemeris/ephemeris.h"
#include "wayland/wayland.h"
#include "x11/x11.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr int UPDATE_EVERY = 102;

} // namespace

bool ephemerisUpdateDue(int &updateCounter) {
    if (updateCounter >= UPDATE_EVERY - 1) {
        updateCounter = 0;
        return true;
    }
    updateCounter++;
    return false;
}

// The spot moves by a degree in two or three weeks: carried once an update, never a pass.
void updateSky() {
    updateEphemerisNow();
    if (spotMeasured)
        spotLongitude = wholeDegrees(carriedLongitude(spotMeasurement, ephemeris.day));
    planFrame();
}

// The frame shown is the one planned before the pass: an update's picture is shown from the
// next pass on.
void runPass(Home home, bool updateDue) {
    if (home == Home::TILE) {
        wayland::takeEvents();
        wayland::showFrame(currentFrame());
    } else {
        x11::takeEvents();
        x11::showFrame(currentFrame());
    }
    if (updateDue) updateSky();
}

void runLoop(Home home) {
    if (home != Home::TILE) {
        int updateCounter = FIRST_UPDATE_COUNTER;
        for (;;) {
            runPass(home, ephemerisUpdateDue(updateCounter));
            x11::waitForNext();
        }
    }
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(UPDATE_PERIOD_MS);
    Clock::time_point next = Clock::now() + period; // start-up made the first sky
    for (;;) {
        const bool due = Clock::now() >= next;
        if (due) next = Clock::now() + period;
        runPass(home, due);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        // One more millisecond, so that the wait does not end just short of the update.
        wayland::waitForNext(
            static_cast<int>(std::clamp<long long>(left + 1, 0, UPDATE_PERIOD_MS)));
    }
}
