// SPDX-License-Identifier: GPL-2.0-or-later
// The satellites' precise places and their events against Astronomy Engine 2.1.19: its
// JupiterMoons, its truncation of the same theory, agrees to the metre; the events found on its
// places, planets and pole (scripts/moons-accuracy.mjs's reference) to within half a minute.
#include "ephemeris/timebase.h"
#include "list/moons.h"
#include "list/phenomena.h"
#include "list/planets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Case {
    const char *moment; // UTC, for the reader; tt is Astronomy Engine's for it
    double tt;
    Vector want[MOON_COUNT];
};

// clang-format off
const Case CASES[] = {
    {"1900-03-01 00:00", -36465.5000301847, {
        {2.749743094714339e-3, 4.934671609402661e-4, 2.786940547946125e-4},
        {4.415299210997732e-3, 8.574102331702643e-4, 5.200963721574916e-4},
        {1.623620387928503e-3, -6.285460558785776e-3, -2.983314638571156e-3},
        {2.279565428200898e-3, 1.124969472870478e-2, 5.360432398916128e-3}}},
    {"1979-03-05 12:00", -7606.9994248006, {
        {5.911324141161524e-4, 2.495842475591158e-3, 1.197573704700036e-3},
        {-4.470317759677556e-3, 2.728844345510300e-4, 9.960044989044212e-5},
        {-4.957312502065323e-3, 4.688291845454935e-3, 2.162508098973299e-3},
        {-1.077611148090757e-2, 6.094034230733539e-3, 2.742179462924065e-3}}},
    {"2000-01-01 12:00", 0.0007389709, {
        {2.669790541270207e-3, 7.706920999777353e-4, 4.118239199630542e-4},
        {-3.748054038617339e-3, -2.140276697278274e-3, -1.058838163672965e-3},
        {-5.486531973381805e-3, -4.115125634918181e-3, -2.035383778084151e-3},
        {2.169134571966676e-3, 1.118858598201027e-2, 5.323390137329046e-3}}},
    {"2026-12-14 18:00", 9844.2508754579, {
        {-2.815656606714700e-3, 2.702040299908877e-4, 8.432653951103213e-5},
        {-1.390310421122657e-3, -3.858494907513646e-3, -1.842581595505325e-3},
        {-6.778374364376592e-3, -2.057607132339552e-3, -1.095442272329667e-3},
        {1.076519997800130e-2, 5.682673958728702e-3, 2.837282721916060e-3}}},
    {"2100-02-27 06:30", 36581.7731831117, {
        {7.094829636067864e-4, -2.463333974151295e-3, -1.164018088195973e-3},
        {3.490123659855175e-3, -2.603527248481123e-3, -1.222332924351762e-3},
        {-2.748976660189691e-3, -5.965562742458650e-3, -2.850104160245570e-3},
        {4.788786261105332e-3, 1.042257043624083e-2, 4.950369906630969e-3}}},
};
// clang-format on

// A kilometre is 6.7e-9 AU; Io moves that far in about 0.06 s.
constexpr double AGREE_AU = 1e-11;

TEST(Moons, PlacesAgreeWithTheReferenceAtBothEndsOfTheRange) {
    const char *const names[MOON_COUNT] = {"Io", "Europa", "Ganymede", "Callisto"};
    for (const Case &c : CASES)
        for (int moon = 0; moon < MOON_COUNT; moon++) {
            const Vector got = moonPlace(moon, c.tt), &want = c.want[moon];
            const double off = std::hypot(got.x - want.x, got.y - want.y, got.z - want.z);
            EXPECT_LT(off, AGREE_AU) << names[moon] << " at " << c.moment << ": " << got.x << ", "
                                     << got.y << ", " << got.z;
        }
}

// The day count of "YYYY-MM-DD HH:MM:SS" in UTC.
double dayOf(const char *utc) {
    std::tm t = {};
    std::sscanf(utc, "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                &t.tm_sec);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    return daysSince1900(t);
}

// The spans that begin and end within the days from the moment, the search starting so many
// days before it.
std::vector<Span> spansOver(const char *from, double days, double before = 0) {
    const double day = dayOf(from);
    return findMoonSpans(planetsForDays(day - before, day + days), day - before, day + days);
}

struct Expected {
    int moon;
    What what;
    bool begins;
    const char *utc; // the reference's moment, to the second
};

constexpr double HALF_MINUTE = 30.0 / 86400;

// The one edge of that kind seen from somewhere within half a minute of the reference, or null.
const Edge *near(const std::vector<Span> &spans, const Expected &e) {
    const Edge *found = nullptr;
    for (const Span &s : spans) {
        const Edge &edge = e.begins ? s.begins : s.ends;
        if (!s.closest && moonOf(s) == e.moon && s.what == e.what && !edge.hidden &&
            std::fabs(edge.day - dayOf(e.utc)) < HALF_MINUTE)
            found = found ? nullptr : &edge;
    }
    return found;
}

// The first of each of the eight events of each moon from 2026-12-01 and from 2027-04-01, either
// side of opposition: before it an eclipse's end and an occultation's start are hidden behind
// the disk for Io and Europa, after it the other two. A shadow transit lasts while the shadow's
// centre is on the part of the disk both sunlit and turned to the Earth: before opposition it
// begins as the shadow comes round the Earth-facing limb, up to two minutes after the Sun's ray
// first meets the disk (scripts/moons-accuracy.mjs events, on Astronomy Engine's places).
TEST(MoonEvents, EachEventOfEachMoonWhereTheReferenceFindsIt) {
    using enum What;
    const Expected cases[] = {
        {0, TRANSIT, true, "2026-12-01 07:48:04"},
        {0, TRANSIT, false, "2026-12-01 10:05:28"},
        {0, SHADOW, true, "2026-12-01 06:36:03"},
        {0, SHADOW, false, "2026-12-01 08:52:27"},
        {0, ECLIPSE, true, "2026-12-02 03:46:02"},
        {0, ECLIPSE, false, "2027-04-01 14:27:25"},
        {0, OCCULTATION, true, "2027-04-01 11:07:22"},
        {0, OCCULTATION, false, "2026-12-02 07:18:49"},
        {1, TRANSIT, true, "2026-12-01 06:09:24"},
        {1, TRANSIT, false, "2026-12-01 09:02:52"},
        {1, SHADOW, true, "2026-12-01 03:39:31"},
        {1, SHADOW, false, "2026-12-01 06:32:53"},
        {1, ECLIPSE, true, "2026-12-02 22:28:25"},
        {1, ECLIPSE, false, "2027-04-02 20:57:37"},
        {1, OCCULTATION, true, "2027-04-02 16:00:42"},
        {1, OCCULTATION, false, "2026-12-03 03:44:10"},
        {2, TRANSIT, true, "2026-12-02 22:12:32"},
        {2, TRANSIT, false, "2026-12-03 01:50:11"},
        {2, SHADOW, true, "2026-12-02 17:19:17"},
        {2, SHADOW, false, "2026-12-02 20:55:54"},
        {2, ECLIPSE, true, "2026-12-06 07:09:03"},
        {2, ECLIPSE, false, "2026-12-06 10:49:17"},
        {2, OCCULTATION, true, "2026-12-06 12:02:03"},
        {2, OCCULTATION, false, "2026-12-06 15:41:26"},
        {3, TRANSIT, true, "2026-12-11 18:12:30"},
        {3, TRANSIT, false, "2026-12-11 22:52:12"},
        {3, SHADOW, true, "2026-12-11 07:19:27"},
        {3, SHADOW, false, "2026-12-11 12:06:40"},
        {3, ECLIPSE, true, "2026-12-02 20:45:55"},
        {3, ECLIPSE, false, "2026-12-03 01:39:23"},
        {3, OCCULTATION, true, "2026-12-03 08:28:03"},
        {3, OCCULTATION, false, "2026-12-03 13:13:49"},
        // After opposition the shadows again, whose ends the Earth now sees before the Sun's ray
        // leaves the disk.
        {0, SHADOW, true, "2027-04-02 09:17:09"},
        {0, SHADOW, false, "2027-04-02 11:34:10"},
        {1, SHADOW, true, "2027-04-04 13:14:34"},
        {1, SHADOW, false, "2027-04-01 02:47:27"},
        {2, SHADOW, true, "2027-04-03 12:50:00"},
        {2, SHADOW, false, "2027-04-03 16:26:18"},
        {3, SHADOW, true, "2027-04-07 13:15:24"},
        {3, SHADOW, false, "2027-04-07 17:52:01"},
    };
    // From half a day before, for the ends of what is under way as the days start.
    const std::vector<Span> before = spansOver("2026-12-01 00:00:00", 20, 0.5),
                            after = spansOver("2027-04-01 00:00:00", 20, 0.5);
    for (const Expected &e : cases) {
        const Edge *found = near(before, e) ? near(before, e) : near(after, e);
        EXPECT_NE(found, nullptr) << "moon " << e.moon << " event " << static_cast<int>(e.what)
                                  << (e.begins ? " begins " : " ends ") << e.utc;
    }
    // Each span one moon's, in the order they begin, and ending after it begins.
    for (const std::vector<Span> *spans : {&before, &after})
        for (std::size_t i = 0; i < spans->size(); i++) {
            const Span &s = (*spans)[i];
            EXPECT_EQ(std::popcount(s.moons), 1) << i;
            EXPECT_LT(s.begins.day, s.ends.day + (s.closest ? 1e-9 : 0)) << i;
            if (i > 0) {
                EXPECT_LE((*spans)[i - 1].begins.day, s.begins.day) << i;
            }
        }
}

// What can be seen of each: before opposition Io enters the shadow in view, but leaves it behind
// the disk, and goes behind the disk while still eclipsed: of its passage behind Jupiter only the
// eclipse's start and the occultation's end can be seen, the two spans overlapping. In March 2029
// Callisto passes 0.28 radii clear of the shadow (the reference, seen from the Sun's centre) and
// 2.6 radii clear of the disk: no span of it.
TEST(MoonEvents, EachEdgeSeenOrHidden) {
    std::vector<Span> io;
    for (const Span &s : spansOver("2026-12-14 00:00:00", 1))
        if (moonOf(s) == 0) io.push_back(s);
    ASSERT_EQ(io.size(), 2u);
    const Span &eclipse = io[0], &occultation = io[1];
    EXPECT_EQ(eclipse.what, What::ECLIPSE);
    EXPECT_EQ(occultation.what, What::OCCULTATION);
    EXPECT_NE(near(io, {0, What::ECLIPSE, true, "2026-12-14 13:04:54"}), nullptr);
    EXPECT_NE(near(io, {0, What::OCCULTATION, false, "2026-12-14 16:32:00"}), nullptr);
    EXPECT_TRUE(eclipse.ends.hidden && occultation.begins.hidden);
    EXPECT_FALSE(eclipse.begins.hidden || occultation.ends.hidden);
    // Behind the disk before it leaves the shadow.
    EXPECT_LT(occultation.begins.day, eclipse.ends.day);

    int callisto = 0, others = 0;
    for (const Span &s : spansOver("2029-03-01 00:00:00", 3))
        (moonOf(s) == 3 ? callisto : others)++;
    EXPECT_EQ(callisto, 0);
    EXPECT_GT(others, 5);
}

// Grazes: in 2028 Callisto passes the limb by less than its own radius (2,410 km). On 2028-02-03
// about 10:30 UTC its centre passes 490 km outside, on 2028-09-24 about 13:05 7 km outside: each
// a closest pass, neither beginning nor ending anything. On 2028-03-07 its centre dips 190 km
// inside for a transit of 21 minutes, never wholly in front of the disk: both its lines grazing.
// (The figures of Astronomy Engine's places with a geometry of their own.)
TEST(MoonEvents, GrazesAreTheirClosestPassOrGrazingEvents) {
    const struct {
        const char *from;
        const char *closest; // the closest pass's minute, or null for a grazing transit
        double missKm;
    } cases[] = {
        {"2028-02-03 00:00:00", "2028-02-03 10:30:00", 490},
        {"2028-09-24 00:00:00", "2028-09-24 13:05:00", 7},
        {"2028-03-07 00:00:00", nullptr, -190},
    };
    for (const auto &c : cases) {
        std::vector<Span> callisto;
        for (const Span &s : spansOver(c.from, 1))
            if (moonOf(s) == 3 && s.what == What::TRANSIT) callisto.push_back(s);
        ASSERT_EQ(callisto.size(), 1u) << c.from;
        const Span &s = callisto[0];
        EXPECT_NEAR(s.missKm, c.missKm, 30) << c.from;
        if (c.closest) {
            EXPECT_TRUE(s.closest && !s.grazing) << c.from;
            EXPECT_EQ(s.begins.day, s.ends.day) << c.from;
            EXPECT_NEAR(s.begins.day, dayOf(c.closest), 2.0 / 1440) << c.from;
            continue;
        }
        EXPECT_TRUE(s.grazing && !s.closest) << c.from;
        EXPECT_NEAR((s.ends.day - s.begins.day) * 1440, 21, 1) << c.from;
    }
    // No closest pass where every pass goes deep: Io and Europa in December 2026.
    for (const Span &s : spansOver("2026-12-01 00:00:00", 20))
        EXPECT_FALSE(s.closest || s.grazing) << s.moons << " " << s.begins.day;
}

} // namespace
