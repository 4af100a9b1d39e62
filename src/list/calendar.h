// SPDX-License-Identifier: GPL-2.0-or-later
// The list as an iCalendar (RFC 5545), for a phone's or a desktop's calendar: the same events,
// an event whose beginning and end are both listed as one entry from one to the other.
#pragma once

#include "cmdline/options.h"
#include "list/entries.h"

#include <cstdio>
#include <ctime>

// Writes the entries of the window that the place of --at sees (every one without it) to out;
// now is the clock's reading, the moment the calendar is made.
void printCalendar(std::FILE *out, const CommandLine &line, const Entries &entries,
                   std::time_t now);
