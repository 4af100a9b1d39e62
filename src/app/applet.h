// SPDX-License-Identifier: GPL-2.0-or-later
// The applet core: its two start-up values, the main loop and the frame composition.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// Written once at start-up, read by every frame.
extern std::int32_t spotLongitude; // System II, whole degrees, as given
extern char satelliteLetters[4];   // labels of satellites I to IV

// True on the passes that recompute the ephemeris: the first, then every 102nd.
bool ephemerisUpdateDue(int &updateCounter);
constexpr int FIRST_UPDATE_COUNTER = 101;

// Acts on one event; true when it asks for the windows to be repainted.
bool handleEvent(const XEvent &event);
// One pass without its closing sleep: events, the repaint they ask for, frame, the due update,
// refresh, and the one write that sends it all.
void runPass(int &updateCounter);
[[noreturn]] void runMainLoop();

void composeFrame();
