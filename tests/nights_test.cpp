// SPDX-License-Identifier: GPL-2.0-or-later
// The list from a place, night by night: each night framed by when Jupiter can be seen, held to
// PyEphem's sky by the observer's limits; every note in the night it belongs to, on the local
// clock as the lines of times are.
#include <gtest/gtest.h>

#include "listing.h"
#include "processes.h"

#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string REFERENCE = std::string(VANDREL_SOURCE_DIR) + "/tests/sky_reference.py";

// What the reference prints for the questions asked, a line each; the test fails where it
// cannot answer.
std::vector<std::string> askReference(const std::string &questions) {
    TempDir dir;
    const std::string file = dir.path + "/questions";
    std::ofstream(file) << questions;
    Child reader =
        spawn({"/bin/sh", "-c", "exec /usr/bin/python3 \"$0\" <\"$1\"", REFERENCE, file});
    const int status = waitForExit(reader, 120);
    const std::string out = readAll(reader.out), err = readAll(reader.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool referenceThere() {
    return std::system("/usr/bin/python3 -c 'import ephem' 2>/dev/null") == 0;
}

std::time_t utcOf(const std::string &when) { // "YYYY-MM-DD HH:MM" or "YYYY-MM-DDTHH:MM"
    std::tm t = {};
    std::sscanf(when.c_str(), "%d-%d-%d%*c%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                &t.tm_min);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    return timegm(&t);
}

std::string clockOf(std::time_t t) {
    char text[16];
    std::strftime(text, sizeof text, "%H:%M", std::gmtime(&t));
    return text;
}

bool isTimes(const std::string &line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

// A night as the list frames it: its name, the view it gives ("from 21:27 to 06:30"), its
// highest, and what it lists.
struct Night {
    std::string name, from, to;
    int highest = -99;
    std::vector<std::string> lines;
};

std::vector<Night> nightsOf(const Listing &run) {
    std::vector<Night> nights;
    for (const std::string &line : joinedLines(run.out)) {
        if (line.rfind("Night of ", 0) == 0) {
            nights.push_back({line.substr(9), "", "", -99, {}});
        } else if (line.rfind("Jupiter in view ", 0) == 0 && !nights.empty()) {
            char from[8] = "", to[8] = "";
            std::sscanf(line.c_str(), "Jupiter in view from %5s to %5s UTC", from, to);
            std::sscanf(line.c_str() + line.find("highest "), "highest %d", &nights.back().highest);
            nights.back().from = from;
            nights.back().to = to;
        } else if (!nights.empty() &&
                   (isTimes(line) || line.find(" under way since ") != std::string::npos ||
                    line.find(" ends unseen at ") != std::string::npos ||
                    line.find(" together ") != std::string::npos ||
                    line.find("shadow transit (") != std::string::npos)) {
            nights.back().lines.push_back(line);
        }
    }
    return nights;
}

// Whether the clock "HH:MM" lies in the view from..to, which may cross midnight.
bool withinView(const std::string &at, const std::string &from, const std::string &to) {
    return from <= to ? from <= at && at <= to : at >= from || at <= to;
}

// From three places, by the default limits and by an imager's and a deep-sky observer's: each
// night's view where PyEphem finds the Sun and Jupiter within the limits, to the minute (the
// lists' minutes are the first in view and the first out of it), Jupiter's highest within a
// degree; each line of times at a minute that PyEphem finds within the limits; and the nights
// named by the evening's and the morning's dates as observers write them.
TEST(Nights, FramedWhereAnIndependentSkyIsClear) {
    if (!referenceThere()) {
        ASSERT_FALSE(std::getenv("CI")) << "python3-ephem is not installed";
        GTEST_SKIP() << "python3-ephem is not installed";
    }
    const struct {
        const char *zone, *from;
        double latitude, longitude;
        int sunBelow, jupiterAbove;
        std::vector<std::string> names; // the first nights' names, or none
    } cases[] = {
        {"Europe/Berlin",
         "2026-12-14T12:00",
         52.52,
         13.40,
         6,
         10,
         {"Mon 14/Tue 15 Dec", "Tue 15/Wed 16 Dec", "Wed 16/Thu 17 Dec"}},
        {"Australia/Sydney",
         "2027-04-02T02:00",
         -33.9,
         151.2,
         12,
         30,
         {"Fri 2/Sat 3 Apr", "Sat 3/Sun 4 Apr", "Sun 4/Mon 5 Apr"}},
        {"America/Denver",
         "2028-03-30T19:00",
         39.74,
         -104.99,
         18,
         25,
         {"Thu 30/Fri 31 Mar", "Fri 31 Mar/Sat 1 Apr"}},
    };
    for (const auto &c : cases) {
        char at[64], below[8], above[8];
        std::snprintf(at, sizeof at, "%.2f,%.2f", c.latitude, c.longitude);
        std::snprintf(below, sizeof below, "%d", c.sunBelow);
        std::snprintf(above, sizeof above, "%d", c.jupiterAbove);
        const Listing run = transits({"--transits", "80", "3", "--from", c.from, "--moons", "--at",
                                      at, "--sun-below", below, "--jupiter-above", above},
                                     {std::string("TZ=") + c.zone});
        ASSERT_TRUE(succeeded(run)) << run.err;
        EXPECT_NE(run.out.find(std::string("with the Sun ") + below +
                               "° or more below the horizon\nand Jupiter " + above +
                               "° or more above it"),
                  std::string::npos)
            << run.out;
        const std::time_t first = utcOf(c.from), end = first + 3 * 86400;
        char question[256];
        std::snprintf(question, sizeof question, "views %f %f %d %d %lld %lld\n", c.latitude,
                      c.longitude, c.sunBelow, c.jupiterAbove, static_cast<long long>(first),
                      static_cast<long long>(end));
        std::string sky;
        for (const std::string &line : run.times) {
            const std::time_t t = utcOf(line.substr(0, 16));
            sky += "sky " + std::string(at).replace(std::string(at).find(','), 1, " ") + " " +
                   std::to_string(t) + "\n";
        }
        const std::vector<std::string> answers = askReference(question + sky);
        struct View {
            std::string from, to;
            double highest;
        };
        std::vector<View> views;
        std::size_t i = 0;
        for (; i < answers.size() && answers[i] != "end"; i++) {
            long long open = 0, close = 0;
            double highest = 0;
            ASSERT_EQ(
                std::sscanf(answers[i].c_str(), "view %lld %lld %lf", &open, &close, &highest), 3)
                << answers[i];
            views.push_back({clockOf(open), clockOf(close), highest});
        }
        // Each line of times within the limits, as PyEphem has the sky at its minute.
        ASSERT_EQ(answers.size(), i + 1 + run.times.size()) << run.out;
        for (std::size_t k = 0; k < run.times.size(); k++) {
            double sun = 0, jupiter = 0;
            ASSERT_EQ(std::sscanf(answers[i + 1 + k].c_str(), "sky %lf %lf", &sun, &jupiter), 2);
            EXPECT_LE(sun, -c.sunBelow + 0.05) << run.times[k];
            EXPECT_GE(jupiter, c.jupiterAbove - 0.05) << run.times[k];
        }
        const std::vector<Night> nights = nightsOf(run);
        ASSERT_FALSE(nights.empty()) << run.out;
        for (std::size_t n = 0; n < c.names.size(); n++) {
            ASSERT_LT(n, nights.size()) << run.out;
            EXPECT_EQ(nights[n].name, c.names[n]) << run.out;
        }
        // Each framed night is one of the reference's views: the same minutes, give or take the
        // one in which the limit is crossed.
        const auto near = [](const std::string &a, const std::string &b) {
            const int ma = std::stoi(a.substr(0, 2)) * 60 + std::stoi(a.substr(3)),
                      mb = std::stoi(b.substr(0, 2)) * 60 + std::stoi(b.substr(3));
            return std::abs(ma - mb) <= 1 || std::abs(ma - mb) == 1439;
        };
        for (const Night &night : nights) {
            bool found = false;
            for (const View &v : views)
                if (near(v.from, night.from) && near(v.to, night.to)) {
                    found = true;
                    EXPECT_NEAR(night.highest, v.highest, 1) << night.name;
                }
            EXPECT_TRUE(found) << c.zone << ": " << night.name << " from " << night.from << " to "
                               << night.to;
            for (const std::string &line : night.lines)
                if (isTimes(line)) {
                    EXPECT_TRUE(withinView(line.substr(11, 5), night.from, night.to))
                        << night.name << ": " << line;
                }
        }
    }
}

// Every note in its night, wherever and whenever: what is under way as a night begins said
// after its frame and before its first line of times, what it cuts off after its last, and no
// note before the first frame. From Sydney in November 2028 five nights have nothing but what
// is under way as Jupiter comes into view, each framed as the night it began in (Io's shadow,
// under way since 17:53 UTC on the 11th, 04:53 on the 12th in Sydney, on the night of the 11th).
TEST(Nights, EveryNoteStaysInItsNight) {
    const struct {
        const char *zone, *at, *from, *days;
    } cases[] = {
        {"Europe/Berlin", "52.52,13.40", "2028-01-01", "366"},
        {"Australia/Sydney", "-33.9,151.2", "2028-01-01", "366"},
        {"America/Denver", "39.74,-104.99", "2028-01-01", "366"},
        {"Australia/Sydney", "-33.9,151.2", "2028-11-10", "17"},
    };
    for (const auto &c : cases) {
        const Listing run =
            transits({"--transits", "80", c.days, "--from", c.from, "--moons", "--at", c.at},
                     {std::string("TZ=") + c.zone});
        ASSERT_TRUE(succeeded(run)) << run.err;
        bool framed = false;
        std::string previous;
        for (const std::string &line : joinedLines(run.out)) {
            if (line.rfind("Night of ", 0) == 0) {
                framed = true;
                previous = line;
                continue;
            }
            const bool underWay = line.find(" under way since ") != std::string::npos,
                       cutOff = line.find(" ends unseen at ") != std::string::npos;
            if (underWay || cutOff || isTimes(line)) {
                EXPECT_TRUE(framed) << c.zone << ": " << line;
            }
            if (underWay) {
                // Right after the frame's view, or after another note of the same opening.
                EXPECT_FALSE(isTimes(previous)) << c.zone << ": " << line;
            }
            if (isTimes(line) || underWay) {
                EXPECT_EQ(previous.find(" ends unseen at "), std::string::npos)
                    << c.zone << ": " << line;
            }
            if (!line.empty()) previous = line;
        }
    }
    const Listing november = transits(
        {"--transits", "80", "17", "--from", "2028-11-10", "--moons", "--at", "-33.9,151.2"},
        {"TZ=Australia/Sydney"});
    const std::vector<Night> nights = nightsOf(november);
    ASSERT_GE(nights.size(), 5u) << november.out;
    EXPECT_EQ(nights[0].name, "Sat 11/Sun 12 Nov") << november.out;
    ASSERT_FALSE(nights[0].lines.empty());
    EXPECT_EQ(nights[0].lines[0], "Io shadow under way since 17:53 UTC (04:53 AEDT)")
        << november.out;
    for (const char *evening : {"Sun 12/", "Tue 14/", "Sun 19/", "Tue 21/"}) {
        bool found = false;
        for (const Night &n : nights)
            if (n.name.rfind(evening, 0) == 0) {
                found = true;
                ASSERT_FALSE(n.lines.empty()) << n.name;
                EXPECT_NE(n.lines[0].find(" under way since "), std::string::npos) << n.name;
            }
        EXPECT_TRUE(found) << evening << "\n" << november.out;
    }
}

// A note gives each time on the local clock too, as the lines of times do: one local time for
// each UTC one. A zone that calls itself UTC while its clock is not UTC's (TZ=UTC+3, POSIX's
// three hours west) is written as its offset, never labelled UTC.
TEST(Nights, NotesAndLinesOnTheLocalClock) {
    const Listing berlin = transits(
        {"--transits", "80", "30", "--from", "2027-03-15", "--moons", "--at", "52.52,13.40"},
        {"TZ=Europe/Berlin"});
    ASSERT_TRUE(succeeded(berlin)) << berlin.err;
    int notes = 0;
    for (const std::string &line : joinedLines(berlin.out)) {
        if (isTimes(line) || line.find(" UTC") == std::string::npos) continue;
        if (line.rfind("on Jupiter's central meridian", 0) == 0) continue; // the header
        notes++;
        const auto count = [&](const std::string &what) {
            int n = 0;
            for (std::size_t at = line.find(what); at != std::string::npos;
                 at = line.find(what, at + 1))
                n++;
            return n;
        };
        EXPECT_EQ(count(" UTC"), count(" CET)") + count(" CEST)")) << line;
    }
    EXPECT_GT(notes, 30);

    const Listing west =
        transits({"--transits", "80", "1", "--from", "2027-04-02T12:00", "--moons"}, {"TZ=UTC+3"});
    ASSERT_TRUE(succeeded(west)) << west.err;
    ASSERT_FALSE(west.times.empty());
    for (const std::string &line : west.times) {
        EXPECT_EQ(line.find(" UTC", 17), std::string::npos) << line;
        const std::time_t t = utcOf(line.substr(0, 16)) - 3 * 3600;
        EXPECT_EQ(line.substr(26, 11), clockOf(t) + " -0300") << line;
    }
}

} // namespace
