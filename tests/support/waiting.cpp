// SPDX-License-Identifier: GPL-2.0-or-later
#include "waiting.h"

#include <thread>

// Takes fractional seconds; waitUntil's default of 0.02 sleeps 20 ms.
void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
