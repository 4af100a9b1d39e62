// SPDX-License-Identifier: GPL-2.0-or-later
// The applet, what runs while the face is shown: its start-up, its two start-up values, the
// main loop and the frame composition.
#pragma once

#include "art/regions.h"
#include "cmdline/options.h"
#include "ephemeris/spot_drift.h"

#include <X11/Xlib.h>

#include <cstdint>

// Starts the applet that line asks for: the windows, then, with a spot, the main loop, which
// never returns; without one, the usage on standard output, and 1.
int runApplet(int argc, char **argv, const CommandLine &line);

// Written at start-up, read by every frame.
extern std::int32_t spotLongitude; // System II, whole degrees, as given or carried
extern char satelliteLetters[4];   // labels of satellites I to IV
// With --measured, the spot as measured: its longitude is carried with each ephemeris update.
extern bool spotMeasured;
extern SpotMeasurement spotMeasurement;

// The ephemeris for the clock's moment and, for a measured spot, its whole-degree longitude then.
void updateSky();

// True on the passes that recompute the ephemeris: the first, then every 102nd.
bool ephemerisUpdateDue(int &updateCounter);
constexpr int FIRST_UPDATE_COUNTER = 101;
// The pause that closes a pass, about a hundred passes a second.
constexpr unsigned PASS_SLEEP_US = 10000;

// Acts on one event; true when it asks for the windows to be repainted.
bool handleEvent(const XEvent &event);
// One pass without its closing sleep: events, the repaint they ask for, frame, the due update,
// refresh, and the one write that sends it all.
void runPass(int &updateCounter);
[[noreturn]] void runMainLoop();

// Background, marker, two strips, four dots, four labels, seven glyphs.
constexpr int MAX_FRAME_COPIES = 19;

// The frame as the copies on the sheet that compose it. The picture changes only when its inputs
// do, about once a second, while a frame is composed a hundred times a second: the copies are
// worked out once a change and replayed every pass. version counts the pictures: it goes up
// only when the copies differ from the last plan's.
struct FramePlan {
    SheetCopy copies[MAX_FRAME_COPIES];
    int count;
    unsigned long version;
};
const FramePlan &currentFrame();
// The frame composed on the X side's sheet.
void composeFrame();

// The same face as a Wayland layer-shell tile: the main loop of that side, which never returns.
[[noreturn]] void runTileLoop();
