// SPDX-License-Identifier: GPL-2.0-or-later
// The Wayland tile's loop. A compositor keeps the last buffer it was given and redraws nothing by
// itself, so the tile has nothing to do between the sky's updates but answer the compositor: it
// sleeps until the next update or until the compositor sends something.
#include "applet/applet.h"
#include "wayland/tile.h"

#include <algorithm>
#include <chrono>

void runTileLoop() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(UPDATE_PERIOD_MS);
    Clock::time_point next = Clock::now() + period; // start-up made the first sky
    for (;;) {
        if (Clock::now() >= next) {
            updateSky();
            next = Clock::now() + period;
        }
        showTile(currentFrame());
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        // One more millisecond, so that the wait does not end just short of the update.
        awaitWayland(static_cast<int>(std::clamp<long long>(left + 1, 0, UPDATE_PERIOD_MS)));
    }
}
