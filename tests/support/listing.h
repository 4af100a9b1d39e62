// SPDX-License-Identifier: GPL-2.0-or-later
// The built program run for a list, with no display: what it printed and how it ended.
#pragma once

#include <string>
#include <vector>

struct Listing {
    int status; // as waitpid reports it, -1 when it was still running after 30 s
    std::string out, err;
    std::vector<std::string> times; // the lines that begin with a digit
};

// The program with these arguments and no display; env adds to or removes from its environment
// ("NAME=value" sets, a bare "NAME" removes).
Listing transits(const std::vector<std::string> &args, std::vector<std::string> env = {"TZ=UTC"});

// Its output's lines, each note whole: a note longer than a line goes on on lines that begin
// with two spaces, joined here to the one before.
std::vector<std::string> joinedLines(const std::string &out);

// Ended with status 0 and nothing on standard error.
bool succeeded(const Listing &run);

// The day count (days since 1900 January 0.5 UT) of a UTC moment "YYYY-MM-DDTHH:MM", as the
// calendar gives it, without the program's own reading of dates.
double dayOf(const char *when);
