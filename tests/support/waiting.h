// SPDX-License-Identifier: GPL-2.0-or-later
// The one way the tests wait: a condition polled with a generous bound, never a fixed pause for
// something to happen.
#pragma once

#include <chrono>

void sleepSeconds(double seconds);

// Polls done every `every` seconds until it holds, for up to seconds (at least once); whether it
// held.
template <typename Condition>
bool waitUntil(double seconds, Condition done, double every = 0.02) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        sleepSeconds(every);
    }
}
