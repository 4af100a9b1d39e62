// SPDX-License-Identifier: GPL-2.0-or-later
// The list as an iCalendar, read back by an independent parser (Python's icalendar, as Debian
// packages it) and held to the text list of the same window.
#include <gtest/gtest.h>

#include "listing.h"
#include "processes.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string READER = std::string(VANDREL_SOURCE_DIR) + "/tests/read_calendar.py";

// A calendar's event as the parser gives it.
struct Event {
    std::string start, end, summary, uid, location, geo, description;
};

// The events of the calendar that the program writes with args and --ics, as the parser reads
// them; the test fails where it cannot read them.
std::vector<Event> calendar(std::vector<std::string> args, const std::string &zone = "UTC") {
    args.push_back("--ics");
    const Listing run = transits(args, {"TZ=" + zone});
    EXPECT_TRUE(succeeded(run)) << run.err;
    TempDir dir;
    const std::string file = dir.path + "/list.ics";
    std::ofstream(file, std::ios::binary) << run.out;
    Child reader = spawn({"/bin/sh", "-c", "exec /usr/bin/python3 \"$0\" <\"$1\"", READER, file});
    const int status = waitForExit(reader, 60);
    const std::string out = readAll(reader.out), err = readAll(reader.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    std::vector<Event> events;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        fields.resize(7);
        events.push_back(
            {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]});
    }
    return events;
}

bool parserThere() {
    return std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") == 0;
}

// The text list's lines of times as the calendar should have them: an event whose beginning and
// end are both listed as one entry from one to the other, named "Io transit (Tr.I to Tr.E)";
// any other line an entry at its minute, in the list's words and code.
std::vector<std::string> expectedFrom(const Listing &text) {
    struct Line {
        std::string minute, what, code;
    };
    std::vector<Line> lines;
    // "YYYY-MM-DD HH:MM UTC  WHAT (27 columns)  CODE 19° E", in UTC alone.
    const auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    for (const std::string &t : text.times)
        lines.push_back({t.substr(0, 16), trimmed(t.substr(22, 27)), trimmed(t.substr(51, 4))});
    std::vector<std::string> expected;
    std::vector<bool> spanned(lines.size());
    for (std::size_t i = 0; i < lines.size(); i++) {
        if (spanned[i]) continue;
        const Line &l = lines[i];
        const std::size_t verb = l.what.rfind(" begins");
        const std::string kind = l.what.substr(0, verb);
        // The next line of the same moon's same phenomenon, when it is its end.
        std::size_t j = i + 1;
        while (verb != std::string::npos && j < lines.size() &&
               lines[j].what.rfind(kind + " ", 0) != 0)
            j++;
        if (verb != std::string::npos && j < lines.size() && lines[j].what == kind + " ends") {
            spanned[j] = true;
            expected.push_back(l.minute + "|" + lines[j].minute + "|" + kind + " (" + l.code +
                               " to " + lines[j].code + ")");
        } else {
            expected.push_back(l.minute + "||" + l.what + " (" + l.code + ")");
        }
    }
    return expected;
}

// Three nights from Berlin: the calendar holds what the text list holds, spans and all, with the
// place; the moons' events in their own words, the spot's transits too.
TEST(Calendar, HoldsWhatTheListHolds) {
    if (!parserThere()) {
        ASSERT_FALSE(std::getenv("CI")) << "python3-icalendar is not installed";
        GTEST_SKIP() << "python3-icalendar is not installed";
    }
    const std::vector<std::string> berlin = {"--transits",       "80",      "3",    "--from",
                                             "2026-12-18T12:00", "--moons", "--at", "52.52,13.40"};
    const Listing text = transits(berlin);
    ASSERT_TRUE(succeeded(text)) << text.err;
    const std::vector<Event> events = calendar(berlin, "Europe/Berlin");
    std::vector<std::string> got;
    for (const Event &e : events) {
        got.push_back(e.start + "|" + e.end + "|" + e.summary);
        EXPECT_EQ(e.location, "52.52 N 13.40 E");
        EXPECT_EQ(e.geo, "52.52;13.40");
        // The sky of the text list's line, commas and all, escaped and read back.
        EXPECT_EQ(e.description.rfind("Jupiter ", 0), 0u) << e.description;
    }
    EXPECT_EQ(got, expectedFrom(text)) << text.out;
    // The night of 2026-12-18/19: Io's transit from 00:22 to 02:39 is one entry.
    EXPECT_NE(std::find(got.begin(), got.end(),
                        "2026-12-19 00:22|2026-12-19 02:39|Io transit (Tr.I to Tr.E)"),
              got.end());
}

// The same event has the same UID on every run, whatever the window, so that a second import
// updates it: Io's transit of 2026-12-19 listed whole, and listed by its end alone in a window
// that starts after it began. And without --at, no place.
TEST(Calendar, AnEventKeepsItsUidWhateverTheWindow) {
    if (!parserThere()) {
        ASSERT_FALSE(std::getenv("CI")) << "python3-icalendar is not installed";
        GTEST_SKIP() << "python3-icalendar is not installed";
    }
    const std::vector<Event> whole =
        calendar({"--transits", "80", "1", "--from", "2026-12-18T18:00", "--moons"});
    const std::vector<Event> late =
        calendar({"--transits", "80", "1", "--from", "2026-12-19T01:00", "--moons"});
    std::map<std::string, Event> wholeByUid, lateByUid;
    for (const Event &e : whole) EXPECT_TRUE(wholeByUid.emplace(e.uid, e).second) << e.uid;
    for (const Event &e : late) EXPECT_TRUE(lateByUid.emplace(e.uid, e).second) << e.uid;
    const auto findSummary = [](const std::vector<Event> &events, const std::string &summary) {
        for (const Event &e : events)
            if (e.summary == summary) return e;
        return Event{};
    };
    const Event span = findSummary(whole, "Io transit (Tr.I to Tr.E)");
    const Event end = findSummary(late, "Io transit ends (Tr.E)");
    ASSERT_FALSE(span.uid.empty());
    EXPECT_EQ(end.uid, span.uid);
    EXPECT_EQ(end.start, "2026-12-19 02:39");
    EXPECT_EQ(end.end, "");
    // The spot's transit at 01:30 is in both windows, once each, under one UID.
    const Event spot = findSummary(late, "Red Spot on the meridian (GRS)");
    ASSERT_TRUE(wholeByUid.count(spot.uid)) << spot.uid;
    EXPECT_EQ(wholeByUid[spot.uid].start, spot.start);
    for (const Event &e : whole) EXPECT_EQ(e.location + e.geo, "") << e.uid;
}

} // namespace
