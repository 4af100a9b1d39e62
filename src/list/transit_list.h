// SPDX-License-Identifier: GPL-2.0-or-later
// The observer's list, --transits: its text, when the spot's longitude crosses the central
// meridian (and with --moons what the moons do) over the window of days the line asks for.
#pragma once

#include "cmdline/options.h"

#include <cstdio>
#include <ctime>
#include <string>

// Writes the list that line asks for to out and returns nothing; or, when its window cannot be
// listed, writes nothing and returns what is wrong. now is the clock's reading, the window's
// start unless the line gives another.
std::string listTransits(const CommandLine &line, std::time_t now, std::FILE *out);
