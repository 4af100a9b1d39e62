// SPDX-License-Identifier: GPL-2.0-or-later
// What a list is asked for, whoever asks: its window, the spot, and with a place what can be seen
// from there by the observer's own limits.
#pragma once

#include "cmdline/options.h"
#include "cmdline/spot.h"

#include <ctime>
#include <string>

struct Place {
    double latitude, longitude; // degrees, north and east positive
};

// When Jupiter can be seen from a place: the Sun this many degrees below the horizon or more,
// Jupiter this many above it or more.
struct Limits {
    int sunBelow, jupiterAbove;
};

struct ListRequest {
    std::time_t first = 0; // the window's first minute, seconds since 1970 UTC
    int days = 0;          // its length
    std::string start;     // how the start was given, for what is said of it: "now" or the date
    Spot spot;             // the spot, dated or not
    bool moons = false;    // the moons' events too
    bool atGiven = false;  // only what can be seen from this place, by these limits
    Place at = {};
    Limits limits = {};
    bool ics = false;     // an iCalendar instead of text
    int alarmMinutes = 0; // with ics: a reminder so long before each entry, or none
};

// What the command line asks the list for, read in this one place; now is the clock's reading,
// the window's start without --from.
ListRequest requestOf(const CommandLine &line, std::time_t now);
