// SPDX-License-Identifier: GPL-2.0-or-later
// What a word of the command line holds, read strictly: whole and decimal numbers, a date, a
// position; and the spot argument, read as atoi reads it. Each reader takes the whole word.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// atoi's reading of a number (leading white space, a sign, the digits up to the first other
// character; 0 when there are none), clamped to the 32-bit range instead of overflowing.
std::int32_t parseSpotArgument(const char *text);

// Digits from low to high.
bool readNumber(const char *text, int low, int high, int &value);

// A sign, digits, a point and digits (either side of the point may be empty, not both).
bool readDecimal(std::string_view text, double &value);

// "+X+Y", each sign "+" or "-": a position as X's -geometry gives one, without a size. A minus
// counts from the right or the bottom edge, so "-0" is apart from "+0".
struct Position {
    int x, y;
    bool fromRight, fromBottom;
};
bool readPosition(const char *text, Position &position);

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM", a real date and time of the Gregorian calendar in UTC, as
// seconds since 1970.
bool readDate(std::string_view text, std::time_t &utc);
constexpr const char *DATE_FORMS = "YYYY-MM-DD or YYYY-MM-DDTHH:MM (UTC)";

// The word in quotes, its control characters (C0, DEL and C1) and the bytes that are not UTF-8
// escaped, so that a message stays one line and nothing unprintable reaches the terminal.
std::string quotedWord(std::string_view text);
