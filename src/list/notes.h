// SPDX-License-Identifier: GPL-2.0-or-later
// What the list with the moons says between its lines of times: what is under way as Jupiter
// comes into view, and the great moments, two or three shadows on the disk at once, moons in
// transit together and the spot on the meridian while a shadow is on the disk, each for the
// part of it that can be seen.
#pragma once

#include "list/entries.h"

#include <ctime>
#include <string>
#include <vector>

// A span in which the place sees Jupiter: from the minute it comes into view until the first
// out of view; in view before the window's start, or after its end, where it is said so.
struct View {
    std::time_t open, close;
    bool openBefore, closeAfter;
};

// A line said before the first line of times at or after at.
struct Note {
    std::time_t at;
    std::string text;
};

// The notes of the entries seen in the views, in the order they are said.
std::vector<Note> notesOf(const Entries &entries, const std::vector<View> &views);
