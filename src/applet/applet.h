// SPDX-License-Identifier: GPL-2.0-or-later
// The applet, what runs while the face is shown: its start-up, the spot it shows, the sky's
// updates with the frame planned from them, and the passes of each display side.
#pragma once

#include "art/regions.h"
#include "cmdline/options.h"
#include "ephemeris/spot_drift.h"

#include <cstdint>

// Starts the applet that line asks for in the home chooseHome gives it; without a spot, the
// usage on standard output, and 1. With one, it never returns.
int runApplet(char **argv, const CommandLine &line);

// Where the face is shown: an X dock's tile, an ordinary X window, a Wayland layer-shell tile.
enum class Home { DOCK, WINDOW, TILE };
// X when the line names it (-display, -w); else a Wayland desk's own tile where the compositor
// offers the layer shell; else X. Connects to what it chooses; ends the process with one line
// when nothing answers or the line asks what the home cannot do.
Home chooseHome(const CommandLine &line);

// Written at start-up, read by every plan.
extern std::int32_t spotLongitude; // System II, whole degrees, as given or carried
// With --measured, the spot as measured: its longitude is carried with each ephemeris update.
extern bool spotMeasured;
extern SpotMeasurement spotMeasurement;

// The ephemeris for the clock's moment, for a measured spot its whole-degree longitude then, and
// the frame planned from them.
void updateSky();
// The frame for the sky and the spot as they stand; updateSky plans it, and so may a test that
// sets them itself.
void planFrame();
const FramePlan &currentFrame();

// The sky is updated about once a second: on the X side every 102nd pass of 10 ms, the first
// pass included; the tile, which sleeps between its passes, at this period.
bool ephemerisUpdateDue(int &updateCounter);
constexpr int FIRST_UPDATE_COUNTER = 101;
constexpr int UPDATE_PERIOD_MS = 1020;

// One pass, the same for every home: what the server or the compositor sent, the frame shown,
// the sky updated when due. The home's loop pauses between passes: 10 ms on X, until the next
// update or the compositor's next event on Wayland.
void runPass(Home home, bool updateDue);
[[noreturn]] void runLoop(Home home);
