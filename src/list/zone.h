// SPDX-License-Identifier: GPL-2.0-or-later
// Whether TZ names a time zone: the C library reads a name it cannot find as UTC without a
// word, so that a mistyped zone would look like the user's own clock.
#pragma once

// True when TZ is unset or empty (the system's zone, or UTC), a POSIX rule with its offset
// ("CET-1"), UTC or GMT by name, or a zone file that is there (in TZDIR or the system's folder).
bool zoneKnown(const char *tz);
