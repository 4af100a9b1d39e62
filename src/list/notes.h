// SPDX-License-Identifier: GPL-2.0-or-later
// What the list with the moons says between its lines of times: what is under way as Jupiter
// comes into view and what it leaves unfinished as it goes, the great moments (two or more
// shadows on the disk at once, moons in transit together, the spot on the meridian while a shadow
// is on the disk), each for the part of it that can be seen, and the grazing events.
#pragma once

#include "list/nights.h"
#include "list/span.h"

#include <ctime>
#include <string>
#include <vector>

// The great moments of the moons' spans: each stretch in which two or more shadows are on the
// disk, or two or more moons in transit, as one span while it holds (a third joining and
// leaving does not break it), and within it each stretch of three or more; none shorter than
// two minutes.
std::vector<Span> greatMoments(const std::vector<Span> &spans);

// A great moment's name: "Double shadow transit (Io and Europa)", "Two moons in transit together
// (Io and Europa)".
std::string momentTitle(const Span &moment);

// The shadows on the disk at the minute t, in words: "Io's shadow", "Io's and Europa's shadows",
// "three shadows"; nothing when there is none.
std::string shadowsAt(const std::vector<Span> &spans, std::time_t t);

// A line said before the first line of times at or after at.
struct Note {
    std::time_t at;
    std::string text;
};

// The notes of the spans (the moons', the spot's and the great moments) as the views see them,
// in the order they are said; with local, each time on the local clock too.
std::vector<Note> notesOf(const std::vector<Span> &spans, const std::vector<View> &views,
                          const Limits &limits, bool local);
