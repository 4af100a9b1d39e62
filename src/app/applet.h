// SPDX-License-Identifier: GPL-2.0-or-later
// The applet core: its two start-up values, the main loop and the frame composition.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

extern std::int32_t spotLongitude; // System II, whole degrees, as given
extern char satelliteLetters[4];   // labels of satellites I to IV

// atoi's reading of a number, clamped to the 32-bit range instead of overflowing.
std::int32_t parseSpotArgument(const char *text);
// The argument that gives the spot: the first one that is neither an option ("-display",
// "--scale") nor the value after one, wherever the options stand; null when there is none.
const char *findSpotArgument(char *const *argv);

// How many times larger the tile is drawn: "--scale N", the last one winning, N a whole number
// from MIN_SCALE to MAX_SCALE; 1 without the option.
constexpr int MIN_SCALE = 1, MAX_SCALE = 4;
struct ScaleOption {
    int scale;       // 0 when any "--scale" lacks a good value
    const char *bad; // that value, or null when "--scale" ends the line
};
ScaleOption findScale(char *const *argv);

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
