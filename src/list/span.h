// SPDX-License-Identifier: GPL-2.0-or-later
// The list's one record of what happens: a span from its beginning to its end, found once where
// it is found, then judged from the place. A moment (the spot on the meridian, a graze's closest
// pass) is a span that ends as it begins. The text's lines, its notes and the calendar all read
// spans; none pairs a beginning with an end again.
#pragma once

#include "list/sky.h"

#include <bit>
#include <ctime>

enum class What {
    TRANSIT,            // a moon in front of the disk
    SHADOW,             // its shadow on the part of the disk we see lit
    ECLIPSE,            // the moon in Jupiter's shadow
    OCCULTATION,        // the moon behind the disk
    SPOT,               // the spot's longitude on the central meridian
    SHADOWS,            // two or more shadows on the disk at once
    TRANSITS,           // two or more moons in front of it at once
    MUTUAL_OCCULTATION, // one moon in front of another, seen from the Earth
    MUTUAL_ECLIPSE,     // one moon in another's shadow
};

// How much of the farther moon a mutual event covers at its greatest: a part of it, all of it
// but a ring about the nearer (or about its umbra), or all of it.
enum class Cover { PARTIAL, ANNULAR, TOTAL };

struct Edge {
    double day;             // day count (UT), as found
    std::time_t minute;     // the minute it is shown at, seconds since 1970 UTC
    bool hidden = false;    // seen from nowhere: an eclipse behind the disk, an occultation in the
                            // shadow
    Seen seen = Seen::SEEN; // from the place, at its minute; every one without --at
    Sky sky = {};           // with --at, the Sun and Jupiter at its minute
};

// What a mutual event does besides beginning and ending: which moon covers which, and how much at
// its greatest.
struct Mutual {
    int by = 0, of = 0; // the moon in front or casting the shadow, and the one it covers
    Edge greatest;
    double magnitude = 0; // the share of the covered moon's diameter hidden, or in the umbra
    double drop = 0;      // the share of its light lost, the penumbra counted
    Cover cover = Cover::PARTIAL;
    Edge fullFrom, fullTo; // the annular or total phase, where there is one
};

struct Span {
    What what;
    unsigned moons; // a bit for each moon in it (Io the lowest); none for the spot
    Edge begins, ends;
    bool closest = false; // a graze's closest pass outside the limb or the shadow's edge
    bool grazing = false; // a beginning and end of one never wholly in front, on, in or behind
    double missKm = 0;    // a graze's: how far outside (inside, negative) at its closest
    long rotation = 0;    // SPOT: which turn of System II, the same whatever its longitude
    Mutual mutual = {};   // MUTUAL_OCCULTATION and MUTUAL_ECLIPSE
};

constexpr bool isMoment(const Span &s) {
    return s.what == What::SPOT || s.closest;
}

// Two or more moons' spans together: shadows on the disk, or moons in transit.
constexpr bool isGreatMoment(const Span &s) {
    return s.what == What::SHADOWS || s.what == What::TRANSITS;
}

constexpr bool isMutual(const Span &s) {
    return s.what == What::MUTUAL_OCCULTATION || s.what == What::MUTUAL_ECLIPSE;
}

// The moon of a single moon's span, 0 to 3: the lowest in it.
constexpr int moonOf(const Span &s) {
    return std::countr_zero(s.moons);
}
