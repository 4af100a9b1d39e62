// SPDX-License-Identifier: GPL-2.0-or-later
// What the list calls each thing, in its text and its calendar: the moons, their events and the
// observers' short codes.
#pragma once

#include "list/span.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

// What each of the moons' events is called, and the observers' short code: transit and shadow
// ingress and egress, eclipse and occultation disappearance and reappearance.
// A graze's closest pass is said after the moon's name, with a code of its own; a grazing event,
// never wholly in front, on the disk, in the shadow or behind, says where it never wholly is.
// Indexed by What, a moon's four.
// An edge seen from nowhere is hidden where it says.
struct EventName {
    const char *name, *words[2], *code[2]; // begins, ends
    const char *graze, *grazeCode, *never;
    const char *hidden;
};
inline constexpr EventName EVENT_NAMES[] = {
    {"transit",
     {"transit begins", "transit ends"},
     {"Tr.I", "Tr.E"},
     "grazes the limb",
     "Tr.G",
     "in front of the disk",
     ""},
    {"shadow",
     {"shadow begins", "shadow ends"},
     {"Sh.I", "Sh.E"},
     "shadow grazes",
     "Sh.G",
     "on the disk",
     ""},
    {"eclipse",
     {"eclipse begins", "eclipse ends"},
     {"Ec.D", "Ec.R"},
     "grazes the shadow",
     "Ec.G",
     "in the shadow",
     "behind the disk"},
    {"occultation",
     {"occultation begins", "occultation ends"},
     {"Oc.D", "Oc.R"},
     "grazes the limb",
     "Oc.G",
     "behind the disk",
     "in Jupiter's shadow"},
};
// How much of the covered moon a mutual event covers, by Cover.
inline constexpr const char *COVER_NAMES[] = {"partial", "annular", "total"};
inline constexpr const char *MOON_NAMES[] = {"Io", "Europa", "Ganymede", "Callisto"};
inline constexpr const char *SPOT_LINE = "Red Spot on the meridian";
inline constexpr const char *SPOT_CODE = "GRS";

// The name of a single moon's span's event: EVENT_NAMES[what].
inline const EventName &nameOf(const Span &s) {
    return EVENT_NAMES[static_cast<int>(s.what)];
}

// A mutual event's verb and the letter of its code: "occults", 'o'; "eclipses", 'e'.
inline const char *mutualVerb(const Span &s) {
    return s.what == What::MUTUAL_OCCULTATION ? "occults" : "eclipses";
}
// Its code as observers write it, the moons by their numerals: "2o3", Europa occults Ganymede.
inline std::string mutualCode(const Span &s) {
    return std::to_string(s.mutual.by + 1) + (s.what == What::MUTUAL_OCCULTATION ? "o" : "e") +
           std::to_string(s.mutual.of + 1);
}
// "Europa occults Ganymede".
inline std::string mutualTitle(const Span &s) {
    return std::string(MOON_NAMES[s.mutual.by]) + " " + mutualVerb(s) + " " +
           MOON_NAMES[s.mutual.of];
}
// Its greatest in figures: "72% annular, 35% fainter", the share of the covered moon's diameter,
// its cover and the share of its light lost. Only a total cover is said to be whole.
inline std::string mutualFigures(const Span &s) {
    const Mutual &m = s.mutual;
    long magnitude = std::lround(m.magnitude * 100);
    if (m.cover != Cover::TOTAL) magnitude = std::min(magnitude, 99L);
    char text[64];
    std::snprintf(text, sizeof text, "%ld%% %s, %ld%% fainter", magnitude,
                  COVER_NAMES[static_cast<int>(m.cover)], std::lround(m.drop * 100));
    return text;
}
// What a note calls an event: "Io transit", "Europa occults Ganymede (2o3)".
inline std::string eventTitle(const Span &s) {
    if (isMutual(s)) return mutualTitle(s) + " (" + mutualCode(s) + ")";
    return std::string(MOON_NAMES[moonOf(s)]) + " " + nameOf(s).name;
}
// Where an edge seen from nowhere was hidden: "behind the disk", "by Jupiter".
inline const char *hiddenWords(const Span &s) {
    return isMutual(s) ? "by Jupiter" : nameOf(s).hidden;
}
