// SPDX-License-Identifier: GPL-2.0-or-later
// What the list calls each thing, in its text and its calendar: the moons, their events and the
// observers' short codes.
#pragma once

#include "list/span.h"

#include <iterator>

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
inline constexpr const char *MOON_NAMES[] = {"Io", "Europa", "Ganymede", "Callisto"};
inline constexpr const char *SPOT_LINE = "Red Spot on the meridian";
inline constexpr const char *SPOT_CODE = "GRS";

// The name of a single moon's span's event: EVENT_NAMES[what].
inline const EventName &nameOf(const Span &s) {
    return EVENT_NAMES[static_cast<int>(s.what)];
}
