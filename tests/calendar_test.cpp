// SPDX-License-Identifier: GPL-2.0-or-later
// The list as an iCalendar, read back by an independent parser (Python's icalendar, as Debian
// packages it) and held to the text list of the same window.
#include <gtest/gtest.h>

#include "frozen_applet.h"
#include "listing.h"
#include "processes.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string READER = std::string(VANDREL_SOURCE_DIR) + "/tests/read_calendar.py";

// A calendar's event as the parser gives it.
struct Event {
    std::string start, end, summary, uid, location, geo, description, alarms;
};

struct Calendar {
    std::vector<Event> events;
    std::string err; // what the program said on standard error
};

// The events of the calendar that the program writes with args and --ics, as the parser reads
// them; the test fails where it cannot read them.
Calendar calendar(std::vector<std::string> args, const std::string &zone = "UTC") {
    args.push_back("--ics");
    const Listing run = transits(args, {"TZ=" + zone});
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.err;
    TempDir dir;
    const std::string file = dir.path + "/list.ics";
    std::ofstream(file, std::ios::binary) << run.out;
    Child reader = spawn({"/bin/sh", "-c", "exec /usr/bin/python3 \"$0\" <\"$1\"", READER, file});
    const int status = waitForExit(reader, 60);
    const std::string out = readAll(reader.out), err = readAll(reader.err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    Calendar found = {{}, run.err};
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(field);
        fields.resize(8);
        found.events.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                                fields[6], fields[7]});
    }
    return found;
}

bool parserThere() {
    return std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") == 0;
}

#define NEEDS_PARSER()                                                                             \
    if (!parserThere()) {                                                                          \
        ASSERT_FALSE(std::getenv("CI")) << "python3-icalendar is not installed";                   \
        GTEST_SKIP() << "python3-icalendar is not installed";                                      \
    }

// "YYYY-MM-DD HH:MM" moved by minutes.
std::string movedBy(const std::string &when, int minutes) {
    std::tm t = {};
    std::sscanf(when.c_str(), "%d-%d-%d %d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                &t.tm_min);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    const std::time_t moved = timegm(&t) + minutes * 60;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::gmtime(&moved));
    return text;
}

const Event *withSummary(const std::vector<Event> &events, const std::string &summary,
                         const std::string &start) {
    for (const Event &e : events)
        if (e.summary == summary && e.start == start) return &e;
    return nullptr;
}

// Three nights from Berlin: the calendar and the text list are read off the same spans. Each
// line of times stands at an edge of an entry, the spot's transit in the middle of its
// well-placed hundred minutes; each event under way as Jupiter comes into view is an entry from
// its own start; each great moment an entry from its start to its end; a mutual event (Europa
// occults Ganymede on the 20th) an entry from its start to its end with its figures; and every
// entry is something the text says, with the place.
TEST(Calendar, HoldsWhatTheListHolds) {
    NEEDS_PARSER();
    const std::vector<std::string> berlin = {"--transits",       "80",      "3",    "--from",
                                             "2026-12-18T12:00", "--moons", "--at", "52.52,13.40"};
    const Listing text = transits(berlin);
    ASSERT_TRUE(succeeded(text)) << text.err;
    const std::vector<Event> events = calendar(berlin, "Europe/Berlin").events;
    std::map<std::string, int> told; // how often the text speaks of each entry
    for (const Event &e : events) {
        EXPECT_EQ(e.location, "52.52 N 13.40 E");
        EXPECT_EQ(e.geo, "52.52;13.40");
        EXPECT_LT(e.start, e.end) << e.summary;
        told[e.uid] = 0;
    }
    // "YYYY-MM-DD HH:MM UTC  WHAT (27 columns)  CODE 19° E", in UTC alone.
    const auto trimmed = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    for (const std::string &line : text.times) {
        const std::string minute = line.substr(0, 16), what = trimmed(line.substr(22, 27)),
                          code = trimmed(line.substr(51, 4));
        const Event *found = nullptr;
        if (code == "GRS") {
            found = withSummary(events, "Red Spot on the meridian (GRS)", movedBy(minute, -50));
            if (found) {
                EXPECT_EQ(found->end, movedBy(minute, 50)) << line;
            }
        } else if (code.size() == 3 && (code[1] == 'o' || code[1] == 'e')) {
            // A mutual event's three lines: its title as it begins, its greatest in the middle
            // with the figures the summary ends with, its end.
            for (const Event &e : events)
                if (e.summary.find("(" + code + ")") != std::string::npos && e.start <= minute &&
                    minute <= e.end)
                    found = &e;
            if (found && what.starts_with("  ") && what != "  ends") {
                EXPECT_TRUE(found->summary.ends_with(", " + what.substr(2))) << line;
            } else if (found) {
                EXPECT_EQ(what == "  ends" ? found->end : found->start, minute) << line;
                if (what != "  ends") {
                    EXPECT_EQ(found->summary.rfind(what + " (" + code + "), ", 0), 0u) << line;
                }
            }
        } else {
            const bool begins = what.size() > 7 && what.substr(what.size() - 7) == " begins";
            const std::string kind = what.substr(0, what.rfind(' '));
            for (const Event &e : events)
                if (e.summary.rfind(kind + " (", 0) == 0 && (begins ? e.start : e.end) == minute)
                    found = &e;
            if (found) {
                EXPECT_NE(found->summary.find(code), std::string::npos) << line;
            }
        }
        ASSERT_NE(found, nullptr) << line;
        told[found->uid]++;
    }
    const std::string date = "2026-12-18 ";
    for (const std::string &line : [&] {
             std::vector<std::string> notes;
             std::istringstream in(text.out);
             for (std::string l; std::getline(in, l);)
                 if (l.find(" under way since ") != std::string::npos) notes.push_back(l);
             return notes;
         }()) {
        // "Europa eclipse under way since 16:51 UTC": the entry began then, on the day of the
        // view it is said in (the text's date where it differs).
        const std::size_t since = line.find(" under way since ");
        const std::string kind = line.substr(0, since), at = line.substr(since + 17);
        bool found = false;
        for (const Event &e : events)
            if (e.summary.rfind(kind + " (", 0) == 0 &&
                (at.rfind(e.start.substr(11, 5) + " UTC", 0) == 0 ||
                 at.rfind(e.start + " UTC", 0) == 0)) {
                found = true;
                told[e.uid]++;
            }
        EXPECT_TRUE(found) << line;
    }
    // The great moment of the night of the 18th: shadows and transits together, whole.
    for (const char *moment : {"2026-12-18 23:18|2026-12-19 01:02|Double shadow transit (Io and "
                               "Europa)",
                               "2026-12-19 00:22|2026-12-19 02:39|Io and Europa in transit "
                               "together"}) {
        bool found = false;
        for (const Event &e : events)
            if (e.start + "|" + e.end + "|" + e.summary == moment) {
                found = true;
                told[e.uid]++;
            }
        EXPECT_TRUE(found) << moment << "\n" << text.out;
    }
    for (const auto &[uid, times] : told) EXPECT_GT(times, 0) << uid << " is not in the text";
}

// The same event is the same entry, from the same start to the same end, on every run, whatever
// the window: Io's shadow of 2026-12-18/19 from 23:18 to 01:35 UTC, in a month's calendar and in
// one that starts while it is under way. The spot's transit is the same entry when its longitude
// is measured again a few degrees off (80, then 82: its times 3 minutes later), so that the
// calendar updates its entries instead of doubling them. And without --at, no place.
TEST(Calendar, AnEventKeepsItsStartAndUidWhateverTheWindow) {
    NEEDS_PARSER();
    const std::vector<Event> month =
        calendar({"--transits", "80", "30", "--from", "2026-12-01", "--moons"}).events;
    const std::vector<Event> late =
        calendar({"--transits", "80", "2", "--from", "2026-12-19T00:30", "--moons"}).events;
    std::map<std::string, Event> byUid;
    for (const Event &e : month) {
        EXPECT_TRUE(byUid.emplace(e.uid, e).second) << e.uid;
        EXPECT_EQ(e.location + e.geo, "") << e.uid;
    }
    const Event *shadow = withSummary(late, "Io shadow (Sh.I to Sh.E)", "2026-12-18 23:18");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->end, "2026-12-19 01:35");
    for (const Event &e : late) {
        ASSERT_TRUE(byUid.count(e.uid)) << e.uid;
        const Event &same = byUid[e.uid];
        EXPECT_EQ(same.start + same.end + same.summary, e.start + e.end + e.summary) << e.uid;
    }

    const std::vector<Event> again =
        calendar({"--transits", "82", "30", "--from", "2026-12-01", "--moons"}).events;
    int spots = 0;
    for (const Event &e : again) {
        if (e.summary != "Red Spot on the meridian (GRS)") continue;
        spots++;
        ASSERT_TRUE(byUid.count(e.uid)) << e.uid;
        const Event &before = byUid[e.uid];
        EXPECT_EQ(before.summary, e.summary);
        // 2 degrees at 1.65 minutes a degree, the minute rounded either way.
        const std::string later = e.start;
        EXPECT_TRUE(later == movedBy(before.start, 3) || later == movedBy(before.start, 4))
            << before.start << " then " << later;
    }
    EXPECT_GT(spots, 70); // 2.4 a day
}

// What a calendar program shows of each: a graze's closest pass its minute, not the hour a
// client gives an entry without an end; the alarm asked for before each entry; and a window in
// which nothing can be seen is still a calendar that RFC 5545 allows, with a component, said on
// standard error (at 78 N in June the Sun never sets).
TEST(Calendar, EveryEntryEndsAndANothingIsStillACalendar) {
    NEEDS_PARSER();
    const Calendar graze =
        calendar({"--transits", "80", "1", "--from", "2028-02-03", "--moons", "--alarm", "20"});
    const Event *closest =
        withSummary(graze.events, "Callisto grazes the limb (Tr.G)", "2028-02-03 10:30");
    ASSERT_NE(closest, nullptr);
    EXPECT_EQ(closest->end, "2028-02-03 10:31");
    for (const Event &e : graze.events) EXPECT_EQ(e.alarms, "DISPLAY:20") << e.summary;
    const Calendar plain = calendar({"--transits", "80", "1", "--from", "2028-02-03"});
    for (const Event &e : plain.events) EXPECT_EQ(e.alarms, "") << e.summary;

    const Calendar nothing =
        calendar({"--transits", "80", "2", "--from", "2026-06-10", "--at", "78,15"});
    EXPECT_TRUE(nothing.events.empty());
    EXPECT_EQ(nothing.err, builtVandrel() + ": nothing of the window can be seen from 78.00 N "
                                            "15.00 E: the calendar holds no event\n");
}

} // namespace
