// SPDX-License-Identifier: GPL-2.0-or-later
// The observer's list, --transits: when the spot's longitude crosses the central meridian (and
// with the moons what they do) over a window of days, as text framed night by night or as a
// calendar.
#pragma once

#include "list/request.h"

#include <cstdio>
#include <ctime>
#include <string>

// Writes the list asked for to out and returns nothing; or, when its window cannot be listed,
// writes nothing and returns what is wrong. now is the clock's reading, when a calendar is made.
std::string listTransits(const ListRequest &request, std::time_t now, std::FILE *out);
