// SPDX-License-Identifier: GPL-2.0-or-later
// The transit list as a user runs it, a process with no display: its header, its rows of times
// in UTC and local time, what --at, --measured and --moons add, and what it refuses.
#include <gtest/gtest.h>

#include "ephemeris/spot_drift.h"
#include "list/meridian.h"
#include "ephemeris/transits.h"
#include "frozen_applet.h"
#include "listing.h"
#include "processes.h"

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// 2000-01-01 12:00 UTC: longitude 180 comes round at 12:10:21 (Astronomy Engine 2.1.19, with
// System II's W = 43.3 + 870.270 d), shown as 12:10; the zone's own clock beside it, an hour on.
TEST(TransitList, FromAGivenMomentInUtcAndLocalTime) {
    Listing run = transits({"--transits", "180", "1", "--from", "2000-01-01T12:00"}, {"TZ=CET-1"});
    ASSERT_TRUE(succeeded(run)) << run.status << run.err;
    ASSERT_EQ(run.times.size(), 3u) << run.out; // a day holds 2.4 rotations
    EXPECT_EQ(run.times[0], "2000-01-01 12:10 UTC  Sat 13:10 CET");
    EXPECT_NE(run.out.find("longitude 180"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("105° from the Sun"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1.65 minutes"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("too close"), std::string::npos);

    Listing utc = transits({"--transits", "180", "1", "--from", "2000-01-01T12:00"});
    ASSERT_TRUE(succeeded(utc));
    EXPECT_EQ(utc.times[0], "2000-01-01 12:10 UTC");
}

// The longitude is read as the face reads it, a turn more or less the same; the days default
// to 2; the clock gives the start without --from; a date alone starts at midnight.
TEST(TransitList, TheSameListWhicheverWayItIsAskedFor) {
    const std::string longitudes[] = {"440", "-280"};
    Listing want = transits({"--transits", "80", "2", "--from", "2000-01-01T12:00"});
    ASSERT_TRUE(succeeded(want));
    EXPECT_NE(want.out.find("longitude 80\n"), std::string::npos);
    for (const std::string &longitude : longitudes)
        EXPECT_EQ(transits({"--from", "2000-01-01T12:00", "--transits", longitude}).out, want.out)
            << longitude;
    ASSERT_FALSE(fakeTimeLibrary().empty());
    EXPECT_EQ(transits({"--transits", "80"}, {"TZ=UTC", "LD_PRELOAD=" + fakeTimeLibrary(),
                                              std::string("FAKETIME=") + MILLENNIUM_NOON})
                  .out,
              want.out);
    Listing midnight = transits({"--transits", "80", "1", "--from", "2024-01-01"});
    ASSERT_TRUE(succeeded(midnight));
    EXPECT_NE(midnight.out.find("from 2024-01-01 00:00 UTC"), std::string::npos) << midnight.out;
    EXPECT_NE(midnight.out.find("115° from the Sun"), std::string::npos) << midnight.out;
}

// Jupiter passed behind the Sun on 2024-05-18: the list warns that it cannot be seen.
TEST(TransitList, SaysWhenJupiterIsTooCloseToTheSun) {
    Listing run = transits({"--transits", "80", "1", "--from", "2024-05-18"});
    ASSERT_TRUE(succeeded(run));
    EXPECT_NE(run.out.find("too close to it to be observed"), std::string::npos) << run.out;
    EXPECT_FALSE(run.times.empty());
    // 14.88 degrees (Astronomy Engine) is not written as the 15 the warning names as its limit.
    run = transits({"--transits", "80", "1", "--from", "2026-07-09T06:00"});
    EXPECT_NE(run.out.find("Jupiter stands 14.9° from the Sun: too close to it to be observed.\n"),
              std::string::npos)
        << run.out;
}

// Figures as they are shown: 0 drifting -1 a month for 1.22 days is 359.96, shown as 0.0, not
// 360.0; a drift of -0 is no negative drift; a zone whose name is too long for the line is shown
// by its offset.
TEST(TransitList, FiguresReadAsTheyAreShown) {
    Listing run = transits({"--transits", "0", "1", "--from", "2026-03-02T05:13", "--measured",
                            "2026-03-01", "--drift", "-1"});
    ASSERT_TRUE(succeeded(run)) << run.err;
    EXPECT_NE(run.out.find("carried to 0.0° at the list's start"), std::string::npos) << run.out;
    run = transits({"--transits", "80", "1", "--measured", "2026-11-15", "--drift", "-0"});
    EXPECT_NE(run.out.find("drifting +0.00° a month"), std::string::npos) << run.out;
    // When every transit can be seen, the summary still names the place.
    const std::vector<std::string> window = {"--transits", "80", "1", "--from", "2027-01-20"};
    std::vector<std::string> there = window;
    there.insert(there.end(), {"--at", "78,15"});
    const Listing every = transits(window);
    run = transits(there);
    ASSERT_EQ(run.times.size(), every.times.size()) << run.out;
    EXPECT_NE(run.out.find("All " + std::to_string(every.times.size()) +
                           " transits can be seen from 78.00 N 15.00 E.\n"),
              std::string::npos)
        << run.out;
    run = transits({"--transits", "80", "1", "--from", "2026-12-14"},
                   {"TZ=AVERYLONGZONENAMETHATNOLINEOFTHELISTHASROOMFORWHATEVERITSLENGTHWOULDBE-1"});
    ASSERT_TRUE(succeeded(run)) << run.err;
    ASSERT_FALSE(run.times.empty());
    EXPECT_EQ(run.times[0], "2026-12-14 02:22 UTC  Mon 03:22 +0100") << run.out;
}

// A list reads as a table: the local time on every line or on none (London in winter shows
// GMT beside UTC on every line), every line within 80 columns in any zone, the moons' lines and
// the sky of --at too, in columns that stand still where summer time begins or ends; the lines
// that begin with a digit are the events and nothing else; degrees written one way, and the days
// of the window within 15 degrees of the Sun (Astronomy Engine's angle at each day's start:
// 14.45 on 2027-08-12, 15.67 on 2027-09-21).
TEST(TransitList, ReadsAsATable) {
    Listing london =
        transits({"--transits", "80", "1", "--from", "2026-12-14"}, {"TZ=Europe/London"});
    ASSERT_TRUE(succeeded(london)) << london.err;
    ASSERT_FALSE(london.times.empty());
    for (const std::string &line : london.times)
        EXPECT_EQ(line.substr(20), "  Mon " + line.substr(11, 5) + " GMT") << london.out;
    EXPECT_EQ(london.times[0], "2026-12-14 02:22 UTC  Mon 02:22 GMT");

    const std::vector<std::vector<std::string>> lists = {
        {"--transits", "80", "366", "--from", "2027-01-01"},
        {"--transits", "80", "3", "--from", "2026-12-14T18:00", "--at", "-41.3,-174.8",
         "--measured", "2026-11-15T12:00", "--drift", "-10", "--moons"},
        {"--transits", "359", "366", "--from", "2026-01-01", "--at", "-43.5,172.6", "--moons",
         "--measured", "2020-01-01"},
    };
    // Zones whose names are three to five characters wide, one that changes its name in summer
    // (CET, CEST), and one whose name is too wide for the line.
    const char *const zones[] = {"Europe/Berlin", "Australia/Sydney", "Asia/Tehran",
                                 "Pacific/Chatham", "<ABCDEFGHIJKL>-5:45"};
    for (const char *zone : zones)
        for (const std::vector<std::string> &args : lists) {
            Listing run = transits(args, {std::string("TZ=") + zone});
            ASSERT_TRUE(succeeded(run)) << zone << ": " << run.err;
            // The sky starts at the same column on every line of times, the moons' events among
            // the spot's, across summer time (bytes and characters agree before it).
            for (const std::string &line : run.times)
                EXPECT_EQ(line.find("° "), run.times[0].find("° ")) << zone << ": " << line;
            int left = 0, all = 0;
            std::istringstream lines(run.out);
            for (std::string line; std::getline(lines, line);) {
                std::size_t columns = 0; // characters, not the bytes of UTF-8
                for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
                EXPECT_LE(columns, 80u) << zone << ": " << line;
                if (std::sscanf(line.c_str(), "None of the %d", &all) == 1)
                    left = all;
                else if (std::sscanf(line.c_str(), "All %d", &all) == 1)
                    left = 0;
                else
                    std::sscanf(line.c_str(), "Left out, %d of the %d", &left, &all);
            }
            // What grep '^[0-9]' keeps is the events, each once: as many as the count says.
            if (all) {
                EXPECT_EQ(static_cast<int>(run.times.size()), all - left) << zone;
            }
        }
    for (const std::vector<std::string> &args : lists) {
        Listing run = transits(args, {"TZ=Europe/Berlin"});
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line[0] >= '0' && line[0] <= '9') continue;
            for (std::size_t at = line.find(" degree"); at != std::string::npos;
                 at = line.find(" degree", at + 1))
                EXPECT_FALSE(at > 0 && std::isdigit(static_cast<unsigned char>(line[at - 1])))
                    << line;
        }
    }
    Listing year = transits(lists[0]);
    EXPECT_NE(year.out.find("\nWithin 15° of the Sun, and not to be observed, from 2027-08-12 to "
                            "2027-09-20.\n"),
              std::string::npos)
        << year.out;
}

// A TZ that names no zone here would be read as UTC without a word, so that a mistyped zone
// looked like the user's own: it is said once, on standard error, and the list goes on in UTC.
TEST(TransitList, AZoneThatIsNoneIsSaidOnce) {
    const struct {
        std::vector<std::string> env;
        bool known;
    } cases[] = {
        {{"TZ=Europe/Berlinn"}, false},
        {{"TZ=Mars/Olympus_Mons"}, false},
        {{"TZ=/nowhere/zone"}, false},
        {{"TZ=/etc/passwd"}, false}, // a file, but no zone
        {{"TZ=/usr/share/zoneinfo/Europe/Berlin"}, true},
        {{"TZ=Europe/Berlin", "TZDIR=/nowhere"}, false},
        {{"TZ=Europe/Berlin"}, true},
        {{"TZ=:Europe/Berlin"}, true},
        {{"TZ=CET-1"}, true},
        {{"TZ=<+0330>-3:30"}, true},
        {{"TZ=UTC", "TZDIR=/nowhere"}, true},
        {{"TZ="}, true},
    };
    for (const auto &c : cases) {
        const Listing run = transits({"--transits", "80", "1", "--from", "2026-12-14"}, c.env);
        const std::string tz = c.env[0].substr(3);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << tz << run.err;
        ASSERT_FALSE(run.times.empty()) << tz;
        if (c.known) {
            EXPECT_EQ(run.err, "") << tz;
            continue;
        }
        EXPECT_EQ(run.err, builtVandrel() + ": TZ=\"" + tz +
                               "\" names no time zone here: the times are in UTC alone\n");
        EXPECT_EQ(run.times[0], "2026-12-14 02:22 UTC") << tz;
    }
}

// A window that starts at the minute a transit is shown at lists it first; one that ends there
// leaves it to the next window.
TEST(TransitList, AWindowStartingOrEndingAtATransit) {
    Listing at = transits({"--transits", "180", "1", "--from", "2000-01-01T12:10"});
    ASSERT_TRUE(succeeded(at));
    ASSERT_FALSE(at.times.empty());
    EXPECT_EQ(at.times[0], "2000-01-01 12:10 UTC");
    Listing before = transits({"--transits", "180", "1", "--from", "1999-12-31T12:10"});
    ASSERT_TRUE(succeeded(before));
    ASSERT_FALSE(before.times.empty());
    EXPECT_NE(before.times.back(), "2000-01-01 12:10 UTC");
    EXPECT_LT(before.times.back(), "2000-01-01 12:10 UTC");
}

// The lines of times of a listing, each up to its local time: what --at keeps of them.
// A line of times without the sky that --at ends it with (Jupiter's altitude, two digits, and
// its direction), nor the spaces before it; null when it has none.
std::optional<std::string> withoutSky(const std::string &line) {
    const std::size_t degrees = line.rfind("° ");
    if (degrees == std::string::npos || degrees < 2) return std::nullopt;
    std::string bare = line.substr(0, degrees - 2);
    bare.erase(bare.find_last_not_of(' ') + 1);
    return bare;
}

std::vector<std::string> timesOnly(const Listing &run) {
    std::vector<std::string> times;
    for (const std::string &line : run.times) times.push_back(withoutSky(line).value_or(line));
    return times;
}

// Seen from a place: the transits at whose minute the Sun is 6 degrees or more down and Jupiter
// 10 or more up, each with Jupiter's altitude and compass point (from Astronomy Engine at that
// minute), a subset of the list without --at, minute for minute, and what was left out and why.
TEST(TransitList, AtAPlaceOnlyWhatCanBeSeenFromThere) {
    const struct {
        std::vector<std::string> args, env;
        std::vector<std::string> times;
        const char *place, *leftOut;
    } cases[] = {
        // Berlin, in its own time: the last crosses local midnight.
        {{"--transits", "80", "3", "--from", "2026-12-14T18:00", "--at", "52.52,13.40"},
         {"TZ=Europe/Berlin"},
         {"2026-12-14 22:13 UTC  Mon 23:13 CET  17° E",
          "2026-12-16 04:00 UTC  Wed 05:00 CET  50° SSW",
          "2026-12-16 23:51 UTC  Thu 00:51 CET  33° ESE"},
         "seen from 52.52 N 13.40 E, with the Sun 6° or more below the horizon\nand Jupiter 10° "
         "or more above it, its altitude and direction ending each line:\n",
         "Left out, 4 of the 7 transits:\nin daylight or twilight: 3; with Jupiter lower than "
         "10°: 1.\n"},
        // Either side of the date line.
        {{"--transits", "80", "6", "--from", "2026-12-14", "--at", "-41.3,174.8"},
         {"TZ=UTC"},
         {"2026-12-16 13:56 UTC  24° NE", "2026-12-18 15:34 UTC  34° NNE"},
         "seen from 41.30 S 174.80 E,",
         "Left out, 13 of the 15 transits:"},
        {{"--transits", "80", "2", "--from", "2026-12-14", "--at", "21.3,-157.8"},
         {"TZ=UTC"},
         {"2026-12-14 12:18 UTC  51° E"},
         "seen from 21.30 N 157.80 W,",
         "Left out, 4 of the 5 transits:"},
        {{"--at", "-33.9,18.4", "--transits", "80", "2", "--from", "2026-12-14"},
         {"TZ=UTC"},
         {"2026-12-14 02:22 UTC  41° NNE"},
         "seen from 33.90 S 18.40 E,",
         "Left out, 4 of the 5 transits:"},
        // Polar night at 78 N in December: Jupiter circles low; midnight sun in June.
        {{"--transits", "80", "2", "--from", "2026-12-14", "--at", "78,15"},
         {"TZ=UTC"},
         {"2026-12-14 02:22 UTC  25° SSE", "2026-12-14 22:13 UTC  16° E",
          "2026-12-15 08:09 UTC  17° WSW"},
         "seen from 78.00 N 15.00 E,",
         "Left out, 2 of the 5 transits:\nwith Jupiter lower than 10°: 2.\n"},
        {{"--transits", "80", "2", "--from", "2026-06-10", "--at", "78,15"},
         {"TZ=UTC"},
         {},
         "seen from 78.00 N 15.00 E,",
         "None of the 5 transits can be seen from 78.00 N 15.00 E:\nin daylight or "
         "twilight: 5.\n"},
        // Jupiter far north never rises at 70 S in March.
        {{"--transits", "80", "3", "--from", "2026-03-10", "--at", "-70,0"},
         {"TZ=UTC"},
         {},
         "seen from 70.00 S 0.00 E,",
         "None of the 7 transits can be seen from 70.00 S 0.00 E:\nin daylight or twilight: 5; "
         "with Jupiter lower than 10°: 2.\n"},
    };
    for (const auto &c : cases) {
        std::string line;
        for (const std::string &a : c.args) line += " " + a;
        Listing run = transits(c.args, c.env);
        ASSERT_TRUE(succeeded(run)) << line << ": " << run.err;
        EXPECT_EQ(run.times, c.times) << line;
        EXPECT_NE(run.out.find(c.place), std::string::npos) << line << "\n" << run.out;
        EXPECT_NE(run.out.find(c.leftOut), std::string::npos) << line << "\n" << run.out;
        std::vector<std::string> all = c.args;
        const auto at = std::find(all.begin(), all.end(), "--at");
        all.erase(at, at + 2);
        const std::vector<std::string> every = timesOnly(transits(all, c.env));
        for (const std::string &kept : timesOnly(run))
            EXPECT_NE(std::find(every.begin(), every.end(), kept), every.end())
                << kept << " is not in the list without --at";
    }
}

// Behind the Sun: the warning stays, and nothing can be seen.
TEST(TransitList, AtAPlaceNearTheSunStillWarns) {
    Listing run =
        transits({"--transits", "80", "1", "--from", "2024-05-18", "--at", "52.52,13.40"});
    ASSERT_TRUE(succeeded(run));
    EXPECT_NE(run.out.find("too close to it to be observed"), std::string::npos) << run.out;
    EXPECT_TRUE(run.times.empty()) << run.out;
    EXPECT_NE(run.out.find("None of the 3 transits can be seen from 52.52 N 13.40 E:\nin "
                           "daylight or twilight: 2; with Jupiter lower than 10°: 1."),
              std::string::npos)
        << run.out;
}

// A dated longitude: carried to each transit by its drift (the times where Astronomy Engine
// 2.1.19 finds the carried longitude on its meridian), the header saying so and carrying it to
// the list's start (29.75 days at 1.5 degrees a month: 81.47).
TEST(TransitList, AMeasuredLongitudeIsCarriedToEachTransit) {
    Listing run = transits({"--transits", "80", "3", "--from", "2026-12-14T18:00", "--measured",
                            "2026-11-15", "--drift", "1.5"});
    ASSERT_TRUE(succeeded(run)) << run.err;
    EXPECT_EQ(run.out.rfind(
                  "System II longitude 80 as measured on 2026-11-15,\ndrifting +1.50° a month (as "
                  "given), carried to 81.5° at the list's start,\non Jupiter's central meridian, 3 "
                  "days from 2026-12-14 18:00 UTC:\n",
                  0),
              0u)
        << run.out;
    EXPECT_EQ(run.out.find("Measured"), std::string::npos) << run.out;
    const std::vector<std::string> want = {"2026-12-14 22:16 UTC", "2026-12-15 08:11 UTC",
                                           "2026-12-15 18:07 UTC", "2026-12-16 04:03 UTC",
                                           "2026-12-16 13:58 UTC", "2026-12-16 23:54 UTC",
                                           "2026-12-17 09:50 UTC"};
    EXPECT_EQ(run.times, want);
    // At each minute shown the carried longitude is on the meridian, within the half minute
    // that rounding to the minute allows: 0.30 degrees.
    const SpotMeasurement spot = {80, dayOf("2026-11-15T00:00"), 1.5};
    for (const std::string &time : run.times) {
        const std::string when = time.substr(0, 10) + "T" + time.substr(11, 5);
        const double d = dayOf(when.c_str());
        const double off = std::remainder(centralMeridianAt(d) - carriedLongitude(spot, d), 360);
        EXPECT_LE(std::fabs(off), 870.27 / 1440 / 2) << time;
    }
}

// A measurement more than six months from the list's start says what its age may cost, read off
// the back-test over the measured record at its age (scripts/drift-backtest: the largest error
// after 3, 6 and 12 months, 8, 16 and 29 minutes by the default drift, 5, 10 and 18 by the drift
// of the year before), in proportion beyond a year, and what mends it; past a rotation, no
// figure.
TEST(TransitList, AnOldOrLateMeasurementIsWarnedOf) {
    const struct {
        std::vector<std::string> dated;
        const char *header, *warning; // warning: nothing when the measurement is fresh
    } cases[] = {
        {{"--measured", "2026-06-17"}, "(by default)", nullptr}, // 5.9 months
        // 6.05 months: 16 minutes at 6, 29 at 12, so 16.1.
        {{"--measured", "2026-06-13T14:00"},
         "(by default)",
         "Measured 6.1 months before the list's start: the times may be off by up\nto 16 "
         "minutes; a newer measurement mends it.\n"},
        // 8.04 months: 16 + 13 x 2.04 / 6 = 20.4.
        {{"--measured", "2026-04-14"},
         "(by default)",
         "Measured 8.0 months before the list's start: the times may be off by up\nto 20 "
         "minutes; a newer measurement mends it.\n"},
        // 9.54 months after, by a given drift: 10 + 8 x 3.54 / 6 = 14.7, carried backwards.
        {{"--measured", "2027-10-01", "--drift", "1"},
         "drifting +1.00° a month (as given)",
         "Measured 9.5 months after the list's start and carried back to it: the\ntimes may be "
         "off by up to 15 minutes; a measurement nearer it mends it.\n"},
        // 23.98 months: 29 x 23.98 / 12 = 58.
        {{"--measured", "2024-12-14T18:00"},
         "as measured on 2024-12-14 18:00 UTC,",
         "Measured 24 months before the list's start: the times may be off by up\nto 58 "
         "minutes; a newer measurement mends it.\n"},
        // 915 months: 18 x 915 / 12 minutes is more than a rotation (595.6 minutes).
        {{"--from", "1950-08-20", "--measured", "2026-11-15", "--drift", "1.5"},
         "drifting +1.50° a month (as given)",
         "Measured 915 months after the list's start: the spot may have drifted a whole\nturn "
         "or more since, so these times cannot place it.\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {"--transits", "80", "1"};
        if (c.dated[0] != "--from") args.insert(args.end(), {"--from", "2026-12-14T18:00"});
        args.insert(args.end(), c.dated.begin(), c.dated.end());
        Listing run = transits(args);
        ASSERT_TRUE(succeeded(run)) << run.err;
        EXPECT_NE(run.out.find(c.header), std::string::npos) << run.out;
        if (c.warning)
            EXPECT_NE(run.out.find(c.warning), std::string::npos) << run.out;
        else
            EXPECT_EQ(run.out.find("Measured"), std::string::npos) << run.out;
        EXPECT_FALSE(run.times.empty()) << run.out;
    }
}

// With --moons the moons' events stand in time order among the spot's transits, which keep their
// minutes and say what they are. The moons' minutes are the reference's (scripts/moons-
// accuracy.mjs's events on Astronomy Engine's places, rounded to the minute).
TEST(TransitList, TheMoonsEventsInTimeOrderWithTheSpots) {
    const std::vector<std::string> spot = {"--transits", "80",         "2",
                                           "--from",     "2026-12-15", "--measured",
                                           "2026-11-15", "--drift",    "1.5"};
    std::vector<std::string> withMoons = spot;
    withMoons.push_back("--moons");
    const Listing plain = transits(spot), run = transits(withMoons);
    ASSERT_TRUE(succeeded(run)) << run.err;
    const std::vector<std::string> moons = {
        "2026-12-15 08:51 UTC  Europa shadow begins         Sh.I",
        "2026-12-15 10:22 UTC  Io shadow begins             Sh.I",
        "2026-12-15 11:08 UTC  Europa transit begins        Tr.I",
        "2026-12-15 11:28 UTC  Io transit begins            Tr.I",
        "2026-12-15 11:45 UTC  Europa shadow ends           Sh.E",
        "2026-12-15 12:38 UTC  Io shadow ends               Sh.E",
        "2026-12-15 13:45 UTC  Io transit ends              Tr.E",
        "2026-12-15 14:01 UTC  Europa transit ends          Tr.E",
        "2026-12-16 07:33 UTC  Io eclipse begins            Ec.D",
        "2026-12-16 10:59 UTC  Io occultation ends          Oc.R",
    };
    // And in this season Ganymede's shadow on Io from 16:45:39 to 16:50:40, greatest at 16:48:09
    // (scripts/mutual-accuracy.mjs events).
    const std::vector<std::string> mutual = {"2026-12-16 16:46", "2026-12-16 16:48",
                                             "2026-12-16 16:51"};
    std::vector<std::string> gotMoons, gotSpots, gotMutual;
    for (const std::string &line : run.times)
        if (line.find("Red Spot on the meridian     GRS") == 22)
            gotSpots.push_back(line.substr(0, 20));
        else if (line.ends_with(" 3e1"))
            gotMutual.push_back(line.substr(0, 16));
        else
            gotMoons.push_back(line);
    EXPECT_EQ(gotMoons, moons) << run.out;
    EXPECT_EQ(gotSpots, plain.times) << run.out;
    EXPECT_EQ(gotMutual, mutual) << run.out;
    EXPECT_TRUE(std::is_sorted(run.times.begin(), run.times.end())) << run.out;
    EXPECT_NE(run.out.find("with the four Galilean moons' transits, shadows, eclipses and "
                           "occultations,\nand, in their season of mutual events"),
              std::string::npos)
        << run.out;
}

// Beside the moons' events, the words on the longitude's error and a measurement's age speak of
// the spot's times, which alone they touch; without the moons they keep their plain words.
TEST(TransitList, BesideTheMoonsTheErrorsAreTheSpots) {
    const struct {
        const char *measured;
        const char *said; // with --moons, the age's lines or none
    } cases[] = {
        {"2026-12-01", nullptr},
        {"2024-12-15", "Measured 24 months before the list's start: the spot's times may be off\n"
                       "by up to 58 minutes; a newer measurement mends it.\n"},
        {"2027-11-15", "Measured 11 months after the list's start and carried back to it: the\n"
                       "spot's times may be off by up to 27 minutes; a measurement nearer it "
                       "mends it.\n"},
        {"2060-01-01", "Measured 397 months after the list's start: the spot may have drifted a "
                       "whole\nturn or more since, so the spot's times cannot place it.\n"},
    };
    for (const auto &c : cases) {
        const std::vector<std::string> args = {"--transits", "80",         "1",       "--from",
                                               "2026-12-15", "--measured", c.measured};
        std::vector<std::string> withMoons = args;
        withMoons.push_back("--moons");
        const Listing run = transits(withMoons), plain = transits(args);
        ASSERT_TRUE(succeeded(run)) << run.err;
        ASSERT_TRUE(succeeded(plain)) << plain.err;
        if (c.said) {
            EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        }
        EXPECT_NE(run.out.find("A degree of error in the spot's longitude moves its times by 1.65 "
                               "minutes.\nThe spot is well placed for about 50 minutes either "
                               "side of its transits.\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("these times"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find(": the times"), std::string::npos) << run.out;
        EXPECT_NE(plain.out.find("A degree of error in the spot's longitude moves these times by "
                                 "1.65 minutes.\nThe spot is well placed for about 50 minutes "
                                 "either side of each.\n"),
                  std::string::npos)
            << plain.out;
    }
}

// The list's text with each note whole, a line to a line.
std::string joinedText(const Listing &run) {
    std::string text;
    for (const std::string &line : joinedLines(run.out)) text += line + "\n";
    return text;
}

// Whether a line is one of the notes the moons' list says between its lines of times.
bool isNote(const std::string &line) {
    for (const char *note :
         {" under way since ", " shadow transit (", " in transit together ", " on the disk",
          " grazing, never ", " ends unseen at ", ") annular ", ") total "})
        if (line.find(note) != std::string::npos) return true;
    return false;
}

// What the list says of the moons between the line of times before this one and this one (or
// the header and the first): what is under way, and the great moments.
std::vector<std::string> saidBefore(const Listing &run, const std::string &time) {
    std::vector<std::string> said;
    for (const std::string &line : joinedLines(run.out)) {
        if (line.rfind(time, 0) == 0) return said;
        if (std::isdigit(static_cast<unsigned char>(line[0])))
            said.clear();
        else if (isNote(line))
            said.push_back(line);
    }
    return {};
}

// A list that starts while the moons' events are under way says so before its first line of
// times: on the night of 2026-12-18/19, Europa's and Io's shadows are on the disk from 23:18 and
// both moons in front of it from 00:22 (the events of the list that starts the evening before,
// which the moons' test holds to the reference), each time on the local clock too. From a
// place, the same as each night begins: on 2026-12-20 in Berlin, Jupiter comes into view after
// Io's transit and Ganymede's occultation began, and while Europa is behind the disk, where it
// went from Jupiter's shadow (its eclipse began at 16:51; its end, and the occultation's
// beginning, no one sees). A moon seen again from behind the disk is out of the shadow too, its
// eclipse's end hidden: the eclipse Io entered at 02:02 on the 18th is over by nightfall.
TEST(TransitList, WhatIsUnderWayAsItStartsIsSaid) {
    const Listing evening =
        transits({"--transits", "80", "1", "--from", "2026-12-18T18:00", "--moons"});
    for (const char *begins :
         {"2026-12-18 22:09 UTC  Europa shadow begins", "2026-12-18 23:18 UTC  Io shadow begins",
          "2026-12-19 00:21 UTC  Europa transit begins", "2026-12-19 00:22 UTC  Io transit begins",
          "2026-12-19 01:02 UTC  Europa shadow ends"})
        EXPECT_NE(evening.out.find(begins), std::string::npos) << evening.out;
    const Listing night = transits(
        {"--transits", "80", "1", "--from", "2026-12-19T01:00", "--moons"}, {"TZ=Europe/Berlin"});
    ASSERT_TRUE(succeeded(night)) << night.err;
    EXPECT_EQ(saidBefore(night, "2026-12-19 01:02 UTC"),
              (std::vector<std::string>{
                  "Europa shadow under way since 2026-12-18 22:09 UTC (Fri 23:09 CET)",
                  "Io shadow under way since 2026-12-18 23:18 UTC (00:18 CET)",
                  "Europa transit under way since 00:21 UTC (01:21 CET)",
                  "Io transit under way since 00:22 UTC (01:22 CET)",
                  // and the great moments under way, said whole
                  "Double shadow transit (Io and Europa) from 23:18 to 01:02 UTC (00:18 to "
                  "02:02 CET)",
                  "Io and Europa in transit together from 00:22 to 02:39 UTC (01:22 to 03:39 "
                  "CET)"}))
        << night.out;
    // Without the moons, or in a list that starts with nothing under way, nothing is said.
    const Listing spot = transits({"--transits", "80", "1", "--from", "2026-12-19T01:00"});
    EXPECT_EQ(spot.out.find("under way"), std::string::npos) << spot.out;

    const std::vector<std::string> days = {"--transits",       "80",     "3", "--from",
                                           "2026-12-18T12:00", "--moons"};
    std::vector<std::string> berlin = days;
    berlin.insert(berlin.end(), {"--at", "52.52,13.40"});
    const Listing all = transits({"--transits", "80", "4", "--from", "2026-12-18", "--moons"}),
                  there = transits(berlin, {"TZ=Europe/Berlin"});
    ASSERT_TRUE(succeeded(there)) << there.err;
    for (const char *begins :
         {"2026-12-18 02:02 UTC  Io eclipse begins", "2026-12-18 05:27 UTC  Io occultation ends",
          "2026-12-20 16:51 UTC  Europa eclipse begins", "2026-12-20 18:49 UTC  Io transit begins",
          "2026-12-20 19:25 UTC  Ganymede occultation begins",
          "2026-12-20 21:47 UTC  Europa occultation ends"})
        EXPECT_NE(all.out.find(begins), std::string::npos) << all.out;
    EXPECT_EQ(saidBefore(there, "2026-12-18 22:09 UTC"), std::vector<std::string>{}) << there.out;
    const std::vector<std::string> said = saidBefore(there, "2026-12-20 21:06 UTC");
    ASSERT_EQ(said.size(), 3u) << there.out;
    EXPECT_EQ(said[0], "Io transit under way since 18:49 UTC (19:49 CET)");
    // Begun unseen, between the eclipse's beginning and nightfall.
    const std::string europa = "Europa occultation under way since ";
    ASSERT_EQ(said[1].rfind(europa, 0), 0u) << said[1];
    EXPECT_GT(said[1].substr(europa.size(), 5), "16:51") << said[1];
    const std::string begun = " CET), begun in Jupiter's shadow";
    EXPECT_EQ(said[1].substr(said[1].size() - begun.size()), begun) << said[1];
    EXPECT_EQ(said[2], "Ganymede occultation under way since 19:25 UTC (20:25 CET)");
    EXPECT_EQ(there.out.find("Europa eclipse under way"), std::string::npos) << there.out;
    // Sydney, 2027-04-03: Io went behind the disk at 05:35 UTC and into the shadow there; its
    // occultation ended at 07:53, unseen inside the shadow. As Jupiter comes into view, Io is in
    // eclipse, not behind the disk.
    const Listing sydney = transits(
        {"--transits", "80", "1", "--from", "2027-04-03T06:00", "--moons", "--at", "-33.9,151.2"},
        {"TZ=Australia/Sydney"});
    ASSERT_TRUE(succeeded(sydney)) << sydney.err;
    EXPECT_NE(std::find(sydney.times.begin(), sydney.times.end(),
                        "2027-04-03 08:56 UTC  Sat 19:56 AEDT  Io eclipse ends              Ec.R "
                        "35° NNE"),
              sydney.times.end())
        << sydney.out;
    const std::vector<std::string> io = saidBefore(sydney, "2027-04-03 08:35 UTC");
    ASSERT_EQ(io.size(), 1u) << sydney.out;
    EXPECT_EQ(io[0].rfind("Io eclipse under way since ", 0), 0u) << io[0];
    const std::string hidden = ", begun behind the disk";
    EXPECT_EQ(io[0].substr(io[0].size() - hidden.size()), hidden) << io[0];
    EXPECT_EQ(there.out.find("Io eclipse under way since 02:02"), std::string::npos) << there.out;
}

// The great moments said before the line where each begins: on the night of 2026-12-18/19
// Europa's and Io's shadows are on the disk together from 23:18 to 01:02 UTC, both moons in front
// of it from 00:22 to 02:39, and the spot crosses the meridian at 01:30 under Io's shadow (the
// times that Astronomy Engine's places give, scripts/moons-accuracy.mjs events). On 2032-03-20
// three shadows are on the disk at once, Io's, Ganymede's and Callisto's, within the span of each.
// From Berlin on 2026-12-17, the part of Io's and Ganymede's transit together that can be seen
// ends with the night, and the note says when and why.
TEST(TransitList, TheGreatMomentsAreSaid) {
    const Listing night =
        transits({"--transits", "80", "1", "--from", "2026-12-18T18:00", "--moons"});
    ASSERT_TRUE(succeeded(night)) << night.err;
    EXPECT_EQ(
        saidBefore(night, "2026-12-18 23:18 UTC"),
        std::vector<std::string>{"Double shadow transit (Io and Europa) from 23:18 to 01:02 UTC"})
        << night.out;
    EXPECT_EQ(saidBefore(night, "2026-12-19 00:22 UTC"),
              std::vector<std::string>{"Io and Europa in transit together from 00:22 to 02:39 UTC"})
        << night.out;
    EXPECT_EQ(saidBefore(night, "2026-12-19 01:30 UTC"),
              std::vector<std::string>{"Red Spot on the meridian with Io's shadow on the disk"})
        << night.out;

    const Listing triple = transits({"--transits", "80", "1", "--from", "2032-03-20", "--moons"});
    ASSERT_TRUE(succeeded(triple)) << triple.err;
    const std::string name = "\nTriple shadow transit (Io, Ganymede and Callisto) from ";
    const std::size_t said = triple.out.find(name);
    ASSERT_NE(said, std::string::npos) << triple.out;
    const std::string from = triple.out.substr(said + name.size(), 5),
                      to = triple.out.substr(said + name.size() + 9, 5);
    for (const char *moon : {"Io", "Ganymede", "Callisto"}) {
        const std::size_t begins = triple.out.find(std::string(moon) + " shadow begins"),
                          ends = triple.out.find(std::string(moon) + " shadow ends");
        ASSERT_NE(begins, std::string::npos) << moon;
        ASSERT_NE(ends, std::string::npos) << moon;
        // The time of its line, eleven characters before the moon's name.
        EXPECT_LE(triple.out.substr(begins - 11, 5), from) << moon;
        EXPECT_GE(triple.out.substr(ends - 11, 5), to) << moon;
    }

    const std::vector<std::string> morning = {"--transits",       "80",     "1", "--from",
                                              "2026-12-16T18:00", "--moons"};
    std::vector<std::string> berlin = morning;
    berlin.insert(berlin.end(), {"--at", "52.52,13.40"});
    const Listing all = transits(morning), seen = transits(berlin);
    const std::string together = "Io and Ganymede in transit together from 05:55 to ";
    const std::string whole = joinedText(all), part = joinedText(seen);
    const std::size_t w = whole.find(together), p = part.find(together);
    ASSERT_NE(w, std::string::npos) << all.out;
    ASSERT_NE(p, std::string::npos) << seen.out;
    // Said whole, and how much of it the night shows.
    EXPECT_EQ(part.substr(p, together.size() + 9), whole.substr(w, together.size() + 9));
    const std::string cut = "; seen until ";
    ASSERT_EQ(part.substr(p + together.size() + 9, cut.size()), cut) << seen.out;
    const std::string partEnds = part.substr(p + together.size() + 9 + cut.size(), 5);
    EXPECT_LT(partEnds, whole.substr(w + together.size(), 5)) << seen.out;
    EXPECT_EQ(part.substr(p + together.size() + 9 + cut.size() + 5, 27),
              " UTC, when twilight begins\n")
        << seen.out;
    // Nothing of that night is listed after the view closes.
    for (const std::string &line : seen.times)
        if (line.rfind("2026-12-17", 0) == 0) {
            EXPECT_LE(line.substr(11, 5), partEnds) << line;
        }
}

// A great moment lasts while its condition holds: on 2026-12-11 Europa and Callisto are in
// transit together from Europa's ingress to Callisto's egress; Io joins at its ingress, and
// Io and Europa stay together until Europa's egress, one span though a third moon came and went
// (the event lines, which the moons' test holds to the reference, give the edges). On 2026-12-17
// Io's shadow enters the disk as Ganymede's leaves, less than two minutes together: no great
// moment.
TEST(TransitList, AMomentLastsWhileItHolds) {
    const Listing run =
        transits({"--transits", "80", "1", "--from", "2026-12-11T12:00", "--moons"});
    ASSERT_TRUE(succeeded(run)) << run.err;
    const auto minuteOf = [&](const std::string &what) {
        for (const std::string &line : run.times)
            if (line.find("  " + what + " ") != std::string::npos) return line.substr(11, 5);
        return std::string("none");
    };
    const std::string ioIn = minuteOf("Io transit begins"),
                      europaIn = minuteOf("Europa transit begins"),
                      europaOut = minuteOf("Europa transit ends"),
                      callistoOut = minuteOf("Callisto transit ends");
    EXPECT_NE(run.out.find("\nEuropa and Callisto in transit together from " + europaIn + " to " +
                           callistoOut + " UTC\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nIo and Europa in transit together from " + ioIn + " to " + europaOut +
                           " UTC\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("\nIo, Europa and Callisto in transit together from " + ioIn + " to " +
                           callistoOut + " UTC\n"),
              std::string::npos)
        << run.out;
    // Io and Callisto together only while all three are: said by the three alone.
    EXPECT_EQ(run.out.find("Io and Callisto in transit together"), std::string::npos) << run.out;

    const Listing brush =
        transits({"--transits", "80", "1", "--from", "2026-12-16T12:00", "--moons"});
    ASSERT_TRUE(succeeded(brush)) << brush.err;
    const auto at = [&](const std::string &line) {
        return std::find(brush.times.begin(), brush.times.end(), line) != brush.times.end();
    };
    EXPECT_TRUE(at("2026-12-17 04:50 UTC  Io shadow begins             Sh.I")) << brush.out;
    EXPECT_TRUE(at("2026-12-17 04:51 UTC  Ganymede shadow ends         Sh.E")) << brush.out;
    EXPECT_EQ(brush.out.find("shadow transit (Io and Ganymede)"), std::string::npos) << brush.out;
}

// A graze in the list: Callisto's closest pass outside the limb on 2028-02-03 about 10:30 UTC is a
// line of its own, and its transit of 2028-03-07, never wholly in front of the disk, said to
// graze before its first line (its centre about 190 km inside at most).
TEST(TransitList, GrazesAreSaid) {
    const Listing near = transits({"--transits", "80", "1", "--from", "2028-02-03", "--moons"});
    ASSERT_TRUE(succeeded(near)) << near.err;
    EXPECT_NE(std::find(near.times.begin(), near.times.end(),
                        "2028-02-03 10:30 UTC  Callisto grazes the limb     Tr.G"),
              near.times.end())
        << near.out;
    const Listing dip = transits({"--transits", "80", "1", "--from", "2028-03-07", "--moons"});
    const std::vector<std::string> said = saidBefore(dip, "2028-03-07 15:32 UTC");
    ASSERT_EQ(said.size(), 1u) << dip.out;
    const std::string start = "Callisto transit grazing, never wholly in front of the disk (";
    ASSERT_EQ(said[0].rfind(start, 0), 0u) << said[0];
    int km = 0;
    EXPECT_EQ(std::sscanf(said[0].c_str() + start.size(), "%d km in)", &km), 1) << said[0];
    EXPECT_NEAR(km, 190, 30) << said[0];
}

// From a place the moons' events are held to the spot's rule, and the count covers both.
TEST(TransitList, TheMoonsSeenFromAPlace) {
    const std::vector<std::string> all = {"--transits",       "80",      "4",          "--from",
                                          "2026-12-14T18:00", "--moons", "--measured", "2026-11-15",
                                          "--drift",          "1.5"};
    std::vector<std::string> there = all;
    there.insert(there.end(), {"--at", "52.52,13.40"});
    const Listing every = transits(all), run = transits(there);
    ASSERT_TRUE(succeeded(run)) << run.err;
    ASSERT_FALSE(run.times.empty());
    for (const std::string &line : run.times) {
        const std::optional<std::string> bare = withoutSky(line);
        ASSERT_TRUE(bare) << line;
        // The same line as without --at, the code padded to its column.
        EXPECT_NE(std::find(every.times.begin(), every.times.end(), *bare), every.times.end())
            << line << " is not in the list without --at";
    }
    const std::size_t left = every.times.size() - run.times.size();
    EXPECT_NE(run.out.find("Left out, " + std::to_string(left) + " of the " +
                           std::to_string(every.times.size()) + " events:\n"),
              std::string::npos)
        << run.out;
}

// The lines of times that carry a code, in order.
std::vector<std::string> linesWith(const Listing &run, const std::string &code) {
    std::vector<std::string> found;
    for (const std::string &line : run.times)
        if (line.find(" " + code + " ") != std::string::npos || line.ends_with(" " + code))
            found.push_back(line);
    return found;
}

// In the season of 2026-27 the moons eclipse and occult one another: from Berlin on the night of
// 2026-12-19/20, Europa occults Ganymede (2o3) from 03:46:04 to 04:21:22 UTC, greatest at 04:03:15,
// 72% of Ganymede's diameter, annular from 03:59:05 to 04:07:27, its light 35% less; on the 6th it
// has begun at 21:52:55, before Jupiter rises above 10 degrees. On the 21st Europa eclipses
// Ganymede (2e3) from 09:07:37 to 09:41:39 with its greatest at 09:25:13: in daylight in Berlin,
// listed only without --at. On the 24th Ganymede's shadow takes 92% of Io's light (3e1, greatest
// at 09:18:10), but Io is on Jupiter's disk: listed nowhere (scripts/mutual-accuracy.mjs events,
// on Astronomy Engine's places). Outside the season nothing of it is said.
TEST(TransitList, TheMoonsCoverOneAnother) {
    const std::vector<std::string> night = {"--transits",       "2",       "1",    "--from",
                                            "2026-12-19T18:00", "--moons", "--at", "52.52,13.40"};
    const Listing berlin = transits(night);
    ASSERT_TRUE(succeeded(berlin)) << berlin.err;
    const std::vector<std::string> lines = linesWith(berlin, "2o3");
    ASSERT_EQ(lines.size(), 3u) << berlin.out;
    EXPECT_EQ(lines[0].substr(0, 54), "2026-12-20 03:46 UTC  Europa occults Ganymede      2o3")
        << berlin.out;
    EXPECT_EQ(lines[1].substr(0, 54), "2026-12-20 04:03 UTC    72% annular, 35% fainter   2o3");
    EXPECT_EQ(lines[2].substr(0, 54), "2026-12-20 04:21 UTC    ends                       2o3");
    EXPECT_EQ(saidBefore(berlin, "2026-12-20 03:46"),
              std::vector<std::string>{
                  "Europa occults Ganymede (2o3) annular for 8 minutes, from 03:59 to 04:07 UTC"});
    EXPECT_NE(berlin.out.find("\nand, in their season of mutual events (from "), std::string::npos)
        << berlin.out;
    EXPECT_NE(berlin.out.find("\nA mutual event's lines: "), std::string::npos);

    const Listing sixth = transits(
        {"--transits", "2", "1", "--from", "2026-12-06T18:00", "--moons", "--at", "52.52,13.40"});
    ASSERT_TRUE(succeeded(sixth)) << sixth.err;
    EXPECT_EQ(saidBefore(sixth, linesWith(sixth, "2o3").at(0).substr(0, 16)),
              std::vector<std::string>{"Europa occults Ganymede (2o3) under way since 21:53 UTC"})
        << sixth.out;

    const std::vector<std::string> day = {"--transits", "2",          "1",
                                          "--from",     "2026-12-21", "--moons"};
    std::vector<std::string> there = day;
    there.insert(there.end(), {"--at", "52.52,13.40"});
    const std::vector<std::string> seen = linesWith(transits(day), "2e3");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].substr(0, 16) + seen[1].substr(10, 6) + seen[2].substr(10, 6),
              "2026-12-21 09:08 09:25 09:42");
    EXPECT_TRUE(linesWith(transits(there), "2e3").empty());

    const Listing behind = transits({"--transits", "2", "1", "--from", "2026-12-24", "--moons"});
    const std::vector<std::string> io = linesWith(behind, "3e1");
    ASSERT_EQ(io.size(), 3u) << behind.out; // the evening's, greatest at 18:00:59
    EXPECT_EQ(io[1].substr(0, 20), "2026-12-24 18:01 UTC");

    const Listing later = transits({"--transits", "2", "30", "--from", "2030-06-01", "--moons"});
    ASSERT_TRUE(succeeded(later)) << later.err;
    EXPECT_EQ(later.out.find("mutual"), std::string::npos) << later.out;
}

TEST(TransitList, BadInputIsOneLineAndNoTimes) {
    const struct {
        std::vector<std::string> args;
        const char *named; // what the line must name
    } cases[] = {
        {{"--transits"}, "longitude"},
        {{"--transits", "--measured", "2026-11-15"}, "--transits needs a longitude"},
        {{"--unless-saved", "--transits"}, "--unless-saved needs a longitude to fall back on"},
        {{"--unless-saved", "--measured", "2026-11-15"},
         "--unless-saved needs a longitude to fall back on"},
        {{"--unless-saved", "80", "--unless-saved"}, "--unless-saved is given twice"},
        {{"--transits", "abc"}, "\"abc\""},
        {{"--transits", "80", "0"}, "\"0\""},
        {{"--transits", "80", "367"}, "\"367\""},
        {{"--transits", "80", "two"}, "\"two\""},
        {{"--transits", "80", "2.5"}, "\"2.5\""},
        {{"--transits", "80", "1", "--from"}, "--from"},
        {{"--transits", "80", "--from", "2023-02-29"}, "\"2023-02-29\""},
        {{"--transits", "80", "--from", "2024-13-01"}, "\"2024-13-01\""},
        {{"--transits", "80", "--from", "2024-01-01T24:00"}, "\"2024-01-01T24:00\""},
        {{"--transits", "80", "--from", "2024-1-1"}, "\"2024-1-1\""},
        {{"--transits", "80", "--from", "1899-12-31"},
         "--from 1899-12-31 is before 1900-03-01, where the ephemeris starts"},
        // The start named as given, and said to be past the span when it is.
        {{"--transits", "80", "--from", "0000-01-01"},
         "--from 0000-01-01 is before 1900-03-01, where the ephemeris starts"},
        {{"--transits", "80", "--from", "2101-01-01"},
         "--from 2101-01-01 is past 2100-02-28, where the ephemeris ends"},
        {{"--transits", "80", "30", "--from", "2100-02-20T06:00"},
         "30 days from 2100-02-20T06:00 run past 2100-02-28, where the ephemeris ends"},
        {{"--transits", "80", "3", "7"}, "\"7\""},
        {{"--transits", "80", "--at", "91,13"}, "\"91\""},
        {{"--transits", "80", "--at", "-90.5,13"}, "\"-90.5\""},
        {{"--transits", "80", "--at", "52,181"}, "\"181\""},
        {{"--transits", "80", "--at", "52,-180.01"}, "\"-180.01\""},
        {{"--transits", "80", "--at", "52"}, "\"52\""},
        {{"--transits", "80", "--at", "52,13,4"}, "\"52,13,4\""},
        {{"--transits", "80", "--at", "52,"}, "\"52,\""},
        {{"--transits", "80", "--at", "abc,def"}, "\"abc,def\""},
        {{"--transits", "80", "--at", "52.5x,13"}, "\"52.5x,13\""},
        {{"--transits", "80", "--at", "nan,13"}, "\"nan,13\""},
        {{"--transits", "80", "--at", "1e1,13"}, "\"1e1,13\""},
        {{"--transits", "80", "--at", "5-2,13"}, "\"5-2,13\""},
        {{"--transits", "80", "--at"}, "--at needs a place"},
        {{"--transits", "80", "--at", "52,13", "--at", "48,2"}, "--at is given twice"},
        {{"--at", "52,13", "80"}, "--at goes only with --transits"},
        // The spot's date and drift, in either mode.
        {{"--transits", "80", "--measured", "2026-02-30"}, "\"2026-02-30\""},
        {{"--measured", "2026-13-01", "80"}, "\"2026-13-01\""},
        {{"--transits", "80", "--measured", "26-11-15"}, "\"26-11-15\""},
        {{"--measured", "", "80"}, "--measured needs the date"},
        {{"--transits", "80", "--measured"}, "--measured needs the date"},
        {{"--measured", "1900-02-28", "80"}, "from 1900-03-01 to 2100-02-28"},
        {{"--transits", "80", "--measured", "2100-03-01"}, "from 1900-03-01 to 2100-02-28"},
        {{"--measured", "2026-11-15", "--measured", "2026-11-16", "80"},
         "--measured is given twice"},
        {{"--measured", "2026-11-15", "--drift", "1.5x", "80"}, "\"1.5x\""},
        {{"--transits", "80", "--measured", "2026-11-15", "--drift", "nan"}, "\"nan\""},
        {{"--measured", "2026-11-15", "--drift", "inf", "80"}, "\"inf\""},
        {{"--measured", "2026-11-15", "--drift", "", "80"}, "--drift takes degrees a month"},
        {{"--measured", "2026-11-15", "--drift", "10.01", "80"}, "\"10.01\""},
        {{"--transits", "80", "--measured", "2026-11-15", "--drift", "-11"}, "\"-11\""},
        {{"--measured", "2026-11-15", "--drift", "1", "--drift", "2", "80"},
         "--drift is given twice"},
        {{"--drift", "1.5", "80"}, "--drift goes only with --measured"},
        {{"--transits", "80", "--drift", "1.5"}, "--drift goes only with --measured"},
        // One sign: a "+" before a "-" is no number.
        {{"--measured", "2026-11-15", "--drift", "+-5", "80"}, "\"+-5\""},
        {{"--transits", "80", "--at", "+-10,+-20"}, "\"+-10,+-20\""},
        {{"--moons", "80"}, "--moons goes only with --transits"},
        {{"--transits", "80", "--moons", "--moons"}, "--moons is given twice"},
        // Every option once but X's own, -display and -geometry (their last wins).
        {{"--transits", "80", "--from", "2026-01-01", "--from", "2026-02-01"},
         "--from is given twice"},
        {{"--transits", "80", "--transits", "90"}, "--transits is given twice"},
        {{"-w", "--windowed", "80"}, "--windowed is given twice"},
        {{"--transits", "80", "1", "--moons", "3"}, "\"3\""},
        {{"--transits", "80", "--moons=yes"}, "\"--moons=yes\""},
        // The observer's limits, and the calendar's reminder.
        {{"--transits", "80", "--at", "52,13", "--sun-below", "19"},
         "--sun-below takes a whole number from 0 to 18, not \"19\""},
        {{"--transits", "80", "--at", "52,13", "--sun-below", "-1"}, "\"-1\""},
        {{"--transits", "80", "--at", "52,13", "--jupiter-above", "81"}, "\"81\""},
        {{"--transits", "80", "--at", "52,13", "--jupiter-above", "12.5"}, "\"12.5\""},
        {{"--transits", "80", "--at", "52,13", "--jupiter-above"}, "--jupiter-above takes"},
        {{"--transits", "80", "--sun-below", "12"}, "--sun-below goes only with --at"},
        {{"--transits", "80", "--jupiter-above", "25"}, "--jupiter-above goes only with --at"},
        {{"--transits", "80", "--alarm", "15"}, "--alarm goes only with --ics"},
        {{"--transits", "80", "--ics", "--alarm", "0"}, "\"0\""},
        {{"--transits", "80", "--ics", "--alarm", "1441"}, "\"1441\""},
        {{"--sun-below", "12", "80"}, "--sun-below goes only with --transits"},
    };
    for (const auto &c : cases) {
        Listing run = transits(c.args);
        std::string line;
        for (const std::string &a : c.args) line += " " + a;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) != 0) << line;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_EQ(run.err.rfind(builtVandrel() + ": ", 0), 0u) << line << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << line << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << line << ": " << run.err;
    }
}

} // namespace
