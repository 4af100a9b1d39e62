// SPDX-License-Identifier: GPL-2.0-or-later
// The clocks the list writes its times on, UTC and the local zone's, and whether TZ names a zone
// at all: the C library reads a name it cannot find as UTC without a word, so that a mistyped
// zone would look like the user's own clock.
#pragma once

#include <ctime>
#include <string>

// True when TZ is unset or empty (the system's zone, or UTC), a POSIX rule with its offset
// ("CET-1"), UTC or GMT by name, or a zone file that is there (in TZDIR or the system's folder).
bool zoneKnown(const char *tz);

// Whether the local clock reads otherwise than UTC at t.
bool localDiffers(std::time_t t);

// The local zone's name at t; its offset, "+0330", where the name is wider than five characters
// or names UTC while the clock is not UTC's (TZ=UTC+3).
std::string zoneAt(std::time_t t);

// "2026-12-19 00:22 UTC", as every line of times begins.
std::string utcMinute(std::time_t t);
// "Sat 01:22 CET", the zone's name padded to width.
std::string localMinute(std::time_t t, int width = 0);

// A minute in words: "00:22 UTC", with local "00:22 UTC (01:22 CET)"; the date too when it is
// not the day of since ("2026-12-18 22:09 UTC (Fri 23:09 CET)").
std::string minuteWords(std::time_t t, bool local, std::time_t day);
// A span in words: "from 23:18 to 01:02 UTC (00:18 to 02:02 CET)".
std::string spanWords(std::time_t from, std::time_t to, bool local);
