// SPDX-License-Identifier: GPL-2.0-or-later
// The spot, one record from the line or the spot file alike, and the readers of its three words
// (longitude, measured, drift), which hold the same limits and say the same things for both.
#pragma once

#include "ephemeris/spot_drift.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// Where the spot came from: nowhere yet, the line, the line with --unless-saved (its figures a
// fallback for when the spot file holds no report), or the spot file.
enum class SpotFrom { NOWHERE, LINE, FALLBACK, SPOT_FILE };

// The Great Red Spot as the applet and the list take it, whole: its longitude, and when it was
// measured, the date and drift that carry it to any moment.
struct Spot {
    SpotFrom from = SpotFrom::NOWHERE;
    // System II, degrees: the list's and the spot file's decimal folded into [0, 360); the
    // applet's whole degrees as atoi reads them, or its decimal as given when dated.
    double longitude = 0;
    bool dated = false;       // measured on a day, and carried by its drift from it
    std::time_t measured = 0; // when, seconds since 1970 UTC
    double day = 0;           // the same as a day count
    bool driftGiven = false;
    double drift = DEFAULT_DRIFT; // degrees a month
};

// Where a word of the spot was written, which its message names it by.
enum class Written { LINE, SPOT_FILE };

// What --transits says when it has no longitude, from its line or the spot file.
constexpr const char *TRANSITS_LONGITUDE = "--transits needs a longitude in degrees, as 80 or 80.5";

// Each reads its word (none: the option was last on the line) into spot and returns nothing, or
// what is wrong with it, a line without the program's name.
// A decimal of degrees, of any size, folded into a turn.
std::string readLongitude(std::optional<std::string_view> text, Written where, Spot &spot);
// A date of the calendar within the span of the ephemeris.
std::string readMeasured(std::optional<std::string_view> text, Written where, Spot &spot);
// Degrees a month, no more than DRIFT_LIMIT either way.
std::string readDrift(std::optional<std::string_view> text, Written where, Spot &spot);

// The applet's longitude on the line: bare, in whole degrees as atoi reads them; dated, as
// observers publish it, tenths too, or as atoi reads it when it is no decimal.
void readAppletLongitude(const char *text, Spot &spot);
