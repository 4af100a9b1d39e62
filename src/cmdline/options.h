// SPDX-License-Identifier: GPL-2.0-or-later
// The command line, read once into one record of what was asked, and the help, both made from
// one table of the options. No X here: the transit list and the tools need no display.
#pragma once

#include "cmdline/spot.h"
#include "cmdline/words.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// -geometry on X without -w.
constexpr const char *GEOMETRY_REFUSED =
    "-geometry goes only with -w or a Wayland tile: a dock places the tile itself (see --help)";
// --output on X.
constexpr const char *OUTPUT_REFUSED =
    "--output goes only with a Wayland tile: on X the window manager chooses the screen";
constexpr const char *USAGE = "usage: vandrel <spot position>\n  spot position in lat. (e.g. 80)";

enum class Mode { APPLET, TRANSITS, HELP, VERSION, REFUSED };

struct CommandLine {
    Mode mode = Mode::APPLET;
    std::string wrong; // when REFUSED: what is wrong, a line without the program's name
    Spot spot;
    // The applet.
    int scale = 1;
    const char *display = nullptr;  // the last -display's name
    bool windowed = false;          // an ordinary window instead of a dock tile
    const char *geometry = nullptr; // its position, or the Wayland tile's: "+X+Y" with either
                                    // sign, or null; as given, for X, and as read
    Position position = {};
    const char *output = nullptr; // the Wayland output the tile goes on, or null
    // The transit list.
    int days = 0;
    const char *fromWord = nullptr;     // --from as given, null without it
    std::time_t from = 0;               // its moment, seconds since 1970 UTC
    bool atGiven = false;               // only the transits that can be seen from this place
    double latitude = 0, longitude = 0; // degrees, north and east positive
    // Seen from there: the Sun at least so many degrees below the horizon, Jupiter so many above.
    int sunBelow = 0, jupiterAbove = 0;
    bool moons = false;   // the moons' events too
    bool ics = false;     // written as an iCalendar instead of text
    int alarmMinutes = 0; // with ics: a reminder so long before each entry, or none
};

// Reads argv (argv[0] the program's name, then the arguments up to a null entry). Help and
// version anywhere win over everything else; then a word that begins with "--" and is no
// option, an option of the other mode, or a bad value refuses the line, the first in the
// line's order being named. The words that are neither options nor their values are, in their
// order, the longitude and, for the list, its days.
CommandLine readCommandLine(char *const *argv);

// The usage text and a line for each option of the table.
void printHelp(std::FILE *out);
