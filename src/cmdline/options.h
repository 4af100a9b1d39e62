// SPDX-License-Identifier: GPL-2.0-or-later
// The command line, read once into one record of what was asked, and the help, both made from
// one table of the options. No X here: the transit list and the tools need no display.
#pragma once

#include "ephemeris/spot_drift.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

constexpr const char *USAGE = "usage: vandrel <spot position>\n  spot position in lat. (e.g. 80)";

// When a transit can be seen from the place --at gives: the Sun this far below the horizon
// (civil twilight over) and Jupiter this high, in degrees. The list holds its transits to them;
// the help says them.
constexpr int SUN_BELOW = -6, JUPITER_ABOVE = 10;

struct Place {
    double latitude, longitude; // degrees, north and east positive
};

enum class Mode { APPLET, TRANSITS, HELP, VERSION, REFUSED };

struct CommandLine {
    Mode mode = Mode::APPLET;
    std::string wrong; // when REFUSED: what is wrong, a line without the program's name
    // The applet. The display is left to connectDisplay, which finds "-display" itself.
    const char *spot = nullptr; // the spot argument as given, null when there is none
    int scale = 1;
    bool windowed = false;          // an ordinary window instead of a dock tile
    const char *geometry = nullptr; // its position, "+X+Y" with either sign, or null
    // The transit list's longitude, or in either mode the spot file's.
    bool longitudeGiven = false;
    double longitude = 0; // System II, degrees as observers give them, folded into [0, 360)
    int days = 0;
    bool fromGiven = false;
    std::time_t from = 0; // the window's start when fromGiven, seconds since 1970 UTC
    bool atGiven = false; // only the transits that can be seen from this place
    Place at = {};
    bool moons = false; // the moons' events too
    // Either mode: the spot's longitude dated, and carried by its drift from that day.
    bool measuredGiven = false;
    std::time_t measured = 0; // when, seconds since 1970 UTC
    double measuredDay = 0;   // the same as a day count
    bool driftGiven = false;
    double drift = DEFAULT_DRIFT; // degrees a month
    // The longitude, date and drift given only for when the spot file holds no report.
    bool unlessSaved = false;
    // Either mode: the longitude, its date and drift were read from the spot file (longitude,
    // measured and drift hold them, measuredGiven is set, driftGiven when it gives one).
    bool saved = false;
};

// What --transits says when it has no longitude, from its line or the spot file.
constexpr const char *TRANSITS_LONGITUDE = "--transits needs a longitude in degrees, as 80 or 80.5";

// Reads argv (argv[0] the program's name, then the arguments up to a null entry). Help and
// version anywhere win over everything else; then a word that begins with "--" and is no
// option, an option of the other mode, or a bad value refuses the line, the first in the
// line's order being named.
CommandLine readCommandLine(char *const *argv);

// The usage text and a line for each option of the table.
void printHelp(std::FILE *out);
