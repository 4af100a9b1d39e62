// SPDX-License-Identifier: GPL-2.0-or-later
// The list's lines before they are written, as text or as a calendar: each at its minute, what
// happens then, and with --at whether the place sees it.
#pragma once

#include "list/phenomena.h"
#include "list/sky.h"

#include <ctime>
#include <iterator>
#include <string>
#include <vector>

// What each of the moons' events is called, and the observers' short code: transit and shadow
// ingress and egress, eclipse and occultation disappearance and reappearance.
// A graze's closest pass is said after the moon's name, with a code of its own; a grazing event,
// never wholly in front, on the disk, in the shadow or behind, says where it never wholly is.
struct EventName {
    const char *name, *words[2], *code[2]; // begins, ends
    const char *graze, *grazeCode, *never;
};
inline constexpr EventName EVENT_NAMES[] = {
    {"transit",
     {"transit begins", "transit ends"},
     {"Tr.I", "Tr.E"},
     "grazes the limb",
     "Tr.G",
     "in front of the disk"},
    {"shadow",
     {"shadow begins", "shadow ends"},
     {"Sh.I", "Sh.E"},
     "shadow grazes",
     "Sh.G",
     "on the disk"},
    {"eclipse",
     {"eclipse begins", "eclipse ends"},
     {"Ec.D", "Ec.R"},
     "grazes the shadow",
     "Ec.G",
     "in the shadow"},
    {"occultation",
     {"occultation begins", "occultation ends"},
     {"Oc.D", "Oc.R"},
     "grazes the limb",
     "Oc.G",
     "behind the disk"},
};
inline constexpr int PHENOMENA = static_cast<int>(std::size(EVENT_NAMES));
inline constexpr const char *MOON_NAMES[] = {"Io", "Europa", "Ganymede", "Callisto"};
inline constexpr const char *SPOT_LINE = "Red Spot on the meridian";
inline constexpr const char *SPOT_CODE = "GRS";

// Whether the place of --at sees an entry, judged at its minute; the first reason counts.
enum class Seen { SEEN, IN_DAYLIGHT, TOO_LOW };

// A line of the list: the minute it is shown at and, with --moons, what happens then.
struct Entry {
    std::time_t minute;
    std::string what;
    const char *code;
    int moon = -1; // a moon's event (0 to 3), or -1 for the spot's transit
    Phenomenon kind = Phenomenon::TRANSIT;
    bool begins = false;
    bool closest = false, grazing = false; // a graze's closest pass, a grazing event's line
    double missKm = 0;                     // how far outside the limb or edge at its closest
    Seen seen = Seen::SEEN;                // every one without --at
    Sky sky = {};                          // with --at, the Sun and Jupiter at its minute
};

// The window's entries, and the moons' events of the half day before it, which tell what is
// under way as it starts.
struct Entries {
    std::vector<Entry> before, within;
};
