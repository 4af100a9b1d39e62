// SPDX-License-Identifier: GPL-2.0-or-later
// The satellites' precise places and their events against Astronomy Engine 2.1.19: its
// JupiterMoons, its truncation of the same theory, agrees to the metre; the events found on its
// places, planets and pole (scripts/moons-accuracy.mjs's reference) to within half a minute.
#include "ephemeris/timebase.h"
#include "list/moons.h"
#include "list/mutual.h"
#include "list/phenomena.h"
#include "list/planets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <tuple>
#include <utility>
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

// A mutual event as the reference finds it (scripts/mutual-accuracy.mjs events, on Astronomy
// Engine's places, with its own light times, search and grid over the eclipsed disk), and whether
// the list keeps it: not when Jupiter hides it at its greatest or it takes less than a tenth of
// the covered moon's light.
struct MutualCase {
    const char *code, *begins, *greatest, *ends; // UTC, to the second
    double magnitude;                            // percent
    Cover cover;
    const char *fullFrom, *fullTo; // the annular or total phase, where there is one
    double drop;                   // percent
    bool kept;
};

// The mutual event of that code whose greatest is within ten minutes of the reference's, or null.
const Span *mutualNear(const std::vector<Span> &spans, const MutualCase &c) {
    for (const Span &s : spans) {
        const std::string code = std::to_string(s.mutual.by + 1) +
                                 (s.what == What::MUTUAL_OCCULTATION ? "o" : "e") +
                                 std::to_string(s.mutual.of + 1);
        if (code == c.code && std::fabs(s.mutual.greatest.day - dayOf(c.greatest)) < 600.0 / 86400)
            return &s;
    }
    return nullptr;
}

// Every mutual event of December 2026, two total ones of August 2027 and a slow one of the last
// season: each the reference keeps found with its contacts within half a minute and its greatest
// within ten seconds, its magnitude and drop within five points and its cover the same; none that
// it leaves out (Io's eclipse by Ganymede on the 24th, 92% of its light, happens behind the
// disk).
TEST(MutualEvents, EachWhereTheReferenceFindsIt) {
    using enum Cover;
    // clang-format off
    const MutualCase december[] = {
        {"3e4", "2026-12-02 20:49:39", "2026-12-02 20:51:46", "2026-12-02 20:53:53", 41.1, ANNULAR, "2026-12-02 20:49:45", "2026-12-02 20:53:47", 61.9, false},
        {"3e2", "2026-12-02 21:46:03", "2026-12-02 21:47:28", "2026-12-02 21:48:54", 32.1, PARTIAL, nullptr, nullptr, 71.1, true},
        {"2e4", "2026-12-03 00:50:06", "2026-12-03 00:54:13", "2026-12-03 00:58:20", 7.6, PARTIAL, nullptr, nullptr, 15.7, false},
        {"1e4", "2026-12-03 01:13:26", "2026-12-03 01:14:55", "2026-12-03 01:16:25", 27.9, ANNULAR, "2026-12-03 01:13:43", "2026-12-03 01:16:07", 36.9, false},
        {"2e4", "2026-12-03 22:23:33", "2026-12-03 22:28:04", "2026-12-03 22:32:32", 45.2, ANNULAR, "2026-12-03 22:23:44", "2026-12-03 22:32:21", 37.8, true},
        {"2e3", "2026-12-05 14:23:26", "2026-12-05 14:25:58", "2026-12-05 14:28:31", 6.7, PARTIAL, nullptr, nullptr, 10.0, true},
        {"2o3", "2026-12-05 19:08:59", "2026-12-05 19:17:49", "2026-12-05 19:26:45", 54.5, PARTIAL, nullptr, nullptr, 33.3, true},
        {"1e3", "2026-12-06 12:44:39", "2026-12-06 12:45:23", "2026-12-06 12:46:07", 4.5, PARTIAL, nullptr, nullptr, 15.4, false},
        {"2o3", "2026-12-06 21:52:55", "2026-12-06 22:27:56", "2026-12-06 23:08:14", 50.2, PARTIAL, nullptr, nullptr, 30.6, true},
        {"2o3", "2026-12-07 04:55:40", "2026-12-07 05:26:42", "2026-12-07 05:53:15", 36.7, PARTIAL, nullptr, nullptr, 20.6, true},
        {"3e1", "2026-12-09 13:42:50", "2026-12-09 13:44:03", "2026-12-09 13:45:17", 8.7, PARTIAL, nullptr, nullptr, 28.9, true},
        {"3e2", "2026-12-10 00:57:16", "2026-12-10 00:57:44", "2026-12-10 00:58:13", 3.0, PARTIAL, nullptr, nullptr, 42.7, true},
        {"3o1", "2026-12-10 07:43:04", "2026-12-10 07:50:41", "2026-12-10 07:58:27", 20.3, PARTIAL, nullptr, nullptr, 11.6, true},
        {"2e3", "2026-12-12 18:15:28", "2026-12-12 18:18:25", "2026-12-12 18:21:22", 6.7, PARTIAL, nullptr, nullptr, 9.3, false},
        {"2o3", "2026-12-12 23:13:40", "2026-12-12 23:25:18", "2026-12-12 23:37:09", 67.6, ANNULAR, "2026-12-12 23:22:50", "2026-12-12 23:27:42", 35.3, true},
        {"1e3", "2026-12-13 15:26:18", "2026-12-13 15:27:39", "2026-12-13 15:28:59", 17.5, PARTIAL, nullptr, nullptr, 25.4, true},
        {"2o3", "2026-12-13 19:05:56", "2026-12-13 19:20:47", "2026-12-13 19:35:40", 17.9, PARTIAL, nullptr, nullptr, 7.5, false},
        {"3e1", "2026-12-16 16:45:39", "2026-12-16 16:48:09", "2026-12-16 16:50:40", 29.2, PARTIAL, nullptr, nullptr, 49.5, true},
        {"3o1", "2026-12-17 06:15:14", "2026-12-17 06:22:13", "2026-12-17 06:29:09", 24.5, PARTIAL, nullptr, nullptr, 15.2, false},
        {"2e3", "2026-12-19 22:21:24", "2026-12-19 22:24:11", "2026-12-19 22:26:58", 3.9, PARTIAL, nullptr, nullptr, 6.9, false},
        {"2o3", "2026-12-20 03:46:04", "2026-12-20 04:03:15", "2026-12-20 04:21:22", 72.0, ANNULAR, "2026-12-20 03:59:05", "2026-12-20 04:07:27", 35.3, true},
        {"1e4", "2026-12-20 07:38:38", "2026-12-20 07:40:49", "2026-12-20 07:42:57", 2.6, PARTIAL, nullptr, nullptr, 20.7, true},
        {"2o3", "2026-12-20 16:57:49", "2026-12-20 17:09:08", "2026-12-20 17:20:18", 8.2, PARTIAL, nullptr, nullptr, 2.4, false},
        {"1e3", "2026-12-20 18:07:19", "2026-12-20 18:08:57", "2026-12-20 18:10:35", 31.2, ANNULAR, "2026-12-20 18:08:05", "2026-12-20 18:09:49", 35.6, false},
        {"2e3", "2026-12-21 09:07:37", "2026-12-21 09:25:13", "2026-12-21 09:41:39", 30.8, PARTIAL, nullptr, nullptr, 23.3, true},
        {"3e1", "2026-12-23 20:03:10", "2026-12-23 20:07:04", "2026-12-23 20:11:01", 48.1, PARTIAL, nullptr, nullptr, 69.5, true},
        {"3o1", "2026-12-24 04:06:56", "2026-12-24 04:19:27", "2026-12-24 04:30:43", 15.0, PARTIAL, nullptr, nullptr, 7.4, false},
        {"3e1", "2026-12-24 09:08:07", "2026-12-24 09:18:10", "2026-12-24 09:28:21", 76.6, PARTIAL, nullptr, nullptr, 91.7, false},
        {"3e1", "2026-12-24 17:54:11", "2026-12-24 18:00:59", "2026-12-24 18:07:34", 87.3, PARTIAL, nullptr, nullptr, 98.6, true},
        {"2o3", "2026-12-27 10:57:21", "2026-12-27 11:52:58", "2026-12-27 12:56:20", 13.7, PARTIAL, nullptr, nullptr, 5.1, false},
        {"1e3", "2026-12-27 20:48:07", "2026-12-27 20:49:55", "2026-12-27 20:51:43", 45.2, ANNULAR, "2026-12-27 20:48:46", "2026-12-27 20:51:04", 43.0, false},
        {"2e3", "2026-12-28 14:44:48", "2026-12-28 14:55:51", "2026-12-28 15:06:36", 62.7, ANNULAR, "2026-12-28 14:50:45", "2026-12-28 15:00:53", 35.0, true},
        {"3e1", "2026-12-30 23:54:07", "2026-12-31 00:01:16", "2026-12-31 00:08:42", 65.1, PARTIAL, nullptr, nullptr, 85.3, true},
        {"3e1", "2026-12-31 07:24:26", "2026-12-31 07:35:27", "2026-12-31 07:46:13", 77.2, PARTIAL, nullptr, nullptr, 92.3, true},
        {"3e1", "2026-12-31 21:40:50", "2026-12-31 21:45:09", "2026-12-31 21:49:24", 92.3, PARTIAL, nullptr, nullptr, 99.5, true},
    };
    const MutualCase august[] = {
        {"3o2", "2027-08-03 13:43:19", "2027-08-03 14:10:52", "2027-08-03 14:39:46", 100.0, TOTAL, "2027-08-03 14:04:11", "2027-08-03 14:17:36", 100.0, true},
        {"3e2", "2027-08-10 08:10:22", "2027-08-10 08:37:12", "2027-08-10 09:02:48", 100.0, TOTAL, "2027-08-10 08:34:43", "2027-08-10 08:39:40", 100.0, true},
    };
    // Europa and Io moving nearly together for three hours: the gap closes, opens a little and
    // closes deeper.
    const MutualCase slow[] = {
        {"2o1", "2014-12-12 23:12:29", "2014-12-13 01:51:52", "2014-12-13 02:19:59", 80.2, PARTIAL, nullptr, nullptr, 69.3, true},
    };
    // clang-format on
    const auto check = [](const std::vector<Span> &spans, const MutualCase &c) {
        const Span *s = mutualNear(spans, c);
        if (!c.kept) {
            EXPECT_EQ(s, nullptr) << c.code << " at " << c.greatest << " is listed";
            return;
        }
        ASSERT_NE(s, nullptr) << c.code << " at " << c.greatest << " is not listed";
        const Mutual &m = s->mutual;
        EXPECT_NEAR(s->begins.day, dayOf(c.begins), HALF_MINUTE) << c.code << " " << c.begins;
        // The greatest, sharply defined, closer: each moon's own light time moves it by up to
        // twenty seconds.
        EXPECT_NEAR(m.greatest.day, dayOf(c.greatest), 10.0 / 86400) << c.code << " " << c.greatest;
        EXPECT_NEAR(s->ends.day, dayOf(c.ends), HALF_MINUTE) << c.code << " " << c.ends;
        EXPECT_NEAR(m.magnitude * 100, c.magnitude, 5) << c.code << " " << c.greatest;
        EXPECT_NEAR(m.drop * 100, c.drop, 5) << c.code << " " << c.greatest;
        EXPECT_EQ(m.cover, c.cover) << c.code << " " << c.greatest;
        if (c.fullFrom != nullptr) {
            EXPECT_NEAR(m.fullFrom.day, dayOf(c.fullFrom), HALF_MINUTE)
                << c.code << " " << c.fullFrom;
            EXPECT_NEAR(m.fullTo.day, dayOf(c.fullTo), HALF_MINUTE) << c.code << " " << c.fullTo;
        }
        EXPECT_FALSE(s->begins.hidden || m.greatest.hidden || s->ends.hidden) << c.code;
    };
    // December's are all of its events, August's two of them.
    for (const auto &[cases, from, days, all] :
         {std::tuple{std::span<const MutualCase>(december), "2026-12-01 00:00:00", 31.0, true},
          std::tuple{std::span<const MutualCase>(august), "2027-08-03 00:00:00", 8.0, false},
          std::tuple{std::span<const MutualCase>(slow), "2014-12-12 12:00:00", 1.0, true}}) {
        const double day = dayOf(from);
        const std::vector<Span> spans =
            findMutualSpans(planetsForDays(day - 1, day + days + 1), day, day + days);
        for (const MutualCase &c : cases) check(spans, c);
        const auto kept =
            std::count_if(cases.begin(), cases.end(), [](const MutualCase &c) { return c.kept; });
        if (all) {
            EXPECT_EQ(static_cast<long>(spans.size()), kept) << "from " << from;
        }
    }
}

// The season about Jupiter's equinox of 2027 holds every mutual event the search finds from
// 2024 to 2029, the first Europa's occultation of Io on 2025-09-23, the last Ganymede's of Europa
// on 2027-08-10 (the reference finds them so too); a window wholly outside it is no season.
TEST(MutualEvents, TheSeasonHoldsItsEvents) {
    const auto seasonFor = [](const char *from, double days, Season &season) {
        const double day = dayOf(from);
        return seasonOf(planetsForDays(day - 1, day + days + 1), day, day + days, season);
    };
    Season season = {0, 0};
    ASSERT_TRUE(seasonFor("2026-12-14 00:00:00", 1, season));
    EXPECT_LT(season.begins, dayOf("2025-09-23 21:32:00"));
    EXPECT_GT(season.ends, dayOf("2027-08-10 11:09:00"));
    // Not more than a year and a half either side of the equinox.
    EXPECT_GT(season.begins, dayOf("2025-06-01 00:00:00"));
    EXPECT_LT(season.ends, dayOf("2028-12-01 00:00:00"));
    // Every window within it, or from outside reaching into it, names the same days.
    Season reached = {0, 0};
    for (const auto &[from, days] : {std::pair{"2025-01-01 00:00:00", 366.0},
                                     {"2025-09-01 00:00:00", 1.0},
                                     {"2026-06-01 00:00:00", 30.0},
                                     {"2026-12-19 18:00:00", 1.0},
                                     {"2027-12-01 07:00:00", 2.0}}) {
        ASSERT_TRUE(seasonFor(from, days, reached)) << from;
        EXPECT_EQ(reached.begins, season.begins) << from;
        EXPECT_EQ(reached.ends, season.ends) << from;
    }
    EXPECT_FALSE(seasonFor("2030-01-01 00:00:00", 366, reached));
    EXPECT_TRUE(findMutualSpans(planetsForDays(dayOf("2030-06-01 00:00:00") - 1,
                                               dayOf("2030-07-01 00:00:00") + 1),
                                dayOf("2030-06-01 00:00:00"), dayOf("2030-07-01 00:00:00"))
                    .empty());
}

// The same events whatever the window they are searched in, down to a graze of the umbra ten
// seconds long (Io in Europa's, 2015-03-02 12:09:55, a fifth of its light lost to the penumbra):
// a day at a time over three weeks of the last season as in one search.
TEST(MutualEvents, TheSameWhateverTheWindow) {
    const double first = dayOf("2015-02-18 12:00:00");
    const PlanetTable planets = planetsForDays(first - 1, first + 22);
    const std::vector<Span> whole = findMutualSpans(planets, first, first + 21);
    ASSERT_GT(whole.size(), 10u);
    // The graze from a window starting every two hours of the day before it.
    const double graze = dayOf("2015-03-02 12:09:56");
    for (int hours = 2; hours <= 24; hours += 2) {
        const std::vector<Span> found = findMutualSpans(planets, graze - hours / 24.0, graze + 1);
        EXPECT_TRUE(std::any_of(
            found.begin(), found.end(),
            [&](const Span &s) { return std::fabs(s.mutual.greatest.day - graze) < 5.0 / 86400; }))
            << hours << " hours before";
    }
    for (int day = 0; day < 20; day++) {
        const double from = first + day + 0.75, to = from + 1;
        const std::vector<Span> part = findMutualSpans(planets, from, to);
        for (const Span &s : part)
            EXPECT_NE(std::find_if(whole.begin(), whole.end(),
                                   [&](const Span &w) {
                                       return w.what == s.what && w.mutual.by == s.mutual.by &&
                                              std::fabs(w.mutual.greatest.day -
                                                        s.mutual.greatest.day) < 1.0 / 86400;
                                   }),
                      whole.end())
                << "day " << day << ": " << s.mutual.greatest.day;
        EXPECT_EQ(part.size(), std::count_if(whole.begin(), whole.end(),
                                             [&](const Span &w) {
                                                 return from <= w.begins.day && w.ends.day <= to;
                                             }))
            << "day " << day;
    }
}
