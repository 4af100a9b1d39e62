// SPDX-License-Identifier: GPL-2.0-or-later
// Each entry has a UID made of what it is and when it began, so that a calendar that imports a
// later list, longer, from another start or with the spot measured again, updates the entries it
// has instead of adding them again: a moon's event is known by its start, which the list finds
// even where the window shows only its end, and the spot's transit by its turn of System II.
#include "list/calendar.h"
#include "error/fatal.h"
#include "list/moons.h"
#include "list/names.h"
#include "list/notes.h"
#include "list/sky.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t LINE_OCTETS = 75; // a content line's longest, before it is folded
constexpr const char *UID_DOMAIN = "@vandrel";
constexpr std::time_t WELL_PLACED_SECONDS = 50 * 60; // either side of the spot's transit
constexpr std::time_t MOMENT_SECONDS = 60;           // a graze's closest pass, its minute
const char *const NOT_SEEN[] = {"", "in daylight or twilight", "with Jupiter lower than "};

// A moment as iCalendar writes it in UTC, to the second.
std::string stamp(std::time_t t) {
    std::tm when;
    char text[32] = "";
    if (gmtime_r(&t, &when) != nullptr) std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &when);
    return text;
}

// The minute a UID names, "20261219T0022Z".
std::string minuteStamp(std::time_t t) {
    return stamp(t).substr(0, 13) + "Z";
}

// TEXT as iCalendar escapes it.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// One content line, folded at 75 octets but never inside a UTF-8 character, ended by CRLF.
void printLine(std::FILE *out, const std::string &line) {
    std::size_t start = 0, room = LINE_OCTETS;
    while (line.size() - start > room) {
        std::size_t end = start + room;
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) end--;
        std::fprintf(out, "%.*s\r\n ", static_cast<int>(end - start), line.data() + start);
        start = end;
        room = LINE_OCTETS - 1; // the space that begins a continued line counts
    }
    std::fprintf(out, "%s\r\n", line.c_str() + start);
}

// Where the place sees Jupiter at an edge's minute, in the list's words.
std::string skyWords(const Sky &sky) {
    char text[64];
    std::snprintf(text, sizeof text, "Jupiter %ld° high in the %s",
                  std::lround(sky.jupiterAltitude), compassPoint(sky.jupiterAzimuth));
    return text;
}

// How an edge is seen: hidden from everywhere, or from the place, with the sky or why not.
std::string edgeWords(const Span &s, const Edge &e, const ListRequest &request) {
    if (e.hidden) return std::string("hidden ") + hiddenWords(s);
    if (!request.atGiven) return "";
    if (e.seen == Seen::SEEN) return skyWords(e.sky);
    return std::string("not seen, ") + NOT_SEEN[static_cast<int>(e.seen)] +
           (e.seen == Seen::TOO_LOW ? std::to_string(request.limits.jupiterAbove) + "°" : "");
}

std::string clock(std::time_t t) {
    return stamp(t).substr(9, 2) + ":" + stamp(t).substr(11, 2);
}

struct CalendarEntry {
    std::time_t start, end;
    std::string uid, summary, description;
};

// Whether a view sees any of the span: a moment at its minute, a span in part.
bool seenInViews(const Span &s, const std::vector<View> &views) {
    for (const View &v : views) {
        if (isMoment(s) ? s.begins.seen == Seen::SEEN && v.open <= s.begins.minute &&
                              s.begins.minute < v.close
                        : std::max(s.begins.minute, v.open) < std::min(s.ends.minute, v.close) ||
                              (v.open <= s.ends.minute && s.ends.minute < v.close))
            return true;
    }
    return false;
}

CalendarEntry entryOf(const Span &s, const std::vector<Span> &spans, const std::vector<View> &views,
                      const ListRequest &request) {
    const std::time_t begins = s.begins.minute, ends = s.ends.minute;
    CalendarEntry c = {begins, ends, minuteStamp(begins), "", ""};
    if (s.what == What::SPOT) {
        c.start = begins - WELL_PLACED_SECONDS;
        c.end = begins + WELL_PLACED_SECONDS;
        c.uid = "red-spot-turn-" + std::to_string(s.rotation);
        c.summary = std::string(SPOT_LINE) + " (" + SPOT_CODE + ")";
        c.description = "On the meridian at " + clock(begins) + " UTC, well placed from " +
                        clock(c.start) + " to " + clock(c.end) + " UTC";
        if (const std::string shadows = shadowsAt(spans, begins); !shadows.empty())
            c.description += ", with " + shadows + " on the disk";
        if (request.atGiven) c.description += "; " + skyWords(s.begins.sky);
        return c;
    }
    if (isGreatMoment(s)) {
        c.uid += std::string(s.what == What::SHADOWS ? "-shadows-" : "-transits-") +
                 std::to_string(std::popcount(s.moons));
        c.summary = momentTitle(s);
        // From a place, the parts of it that can be seen.
        for (const View &v : views) {
            const std::time_t from = std::max(begins, v.open), to = std::min(ends, v.close);
            if (request.atGiven && from < to)
                c.description += (c.description.empty() ? "Seen from " : " and from ") +
                                 clock(from) + " to " + clock(to) + " UTC";
        }
        return c;
    }
    if (isMutual(s)) {
        const Mutual &m = s.mutual;
        c.uid += "-" + mutualCode(s);
        c.summary = mutualTitle(s) + " (" + mutualCode(s) + "), " + mutualFigures(s);
        c.description = "Begins " + clock(begins) + ", greatest " + clock(m.greatest.minute) +
                        ", ends " + clock(ends) + " UTC";
        if (m.cover != Cover::PARTIAL)
            c.description += std::string("; ") + COVER_NAMES[static_cast<int>(m.cover)] + " from " +
                             clock(m.fullFrom.minute) + " to " + clock(m.fullTo.minute) + " UTC";
        if (const std::string words = edgeWords(s, m.greatest, request); !words.empty())
            c.description += "; at its greatest " + words;
        return c;
    }
    const EventName &name = nameOf(s);
    const std::string moon = MOON_NAMES[moonOf(s)];
    c.uid += "-" + moon + "-" + name.name;
    if (s.closest) {
        c.uid += "-graze";
        c.end = begins + MOMENT_SECONDS;
        c.summary = moon + " " + name.graze + " (" + name.grazeCode + ")";
        c.description = edgeWords(s, s.begins, request);
        return c;
    }
    c.summary = moon + " " + name.name + (s.grazing ? " grazing (" : " (") + name.code[0] + " to " +
                name.code[1] + ")";
    for (int edge = 0; edge < 2; edge++) {
        const std::string words = edgeWords(s, edge ? s.ends : s.begins, request);
        if (words.empty()) continue;
        c.description += (c.description.empty() ? "" : "; ") + std::string(name.code[edge]) + " " +
                         clock(edge ? ends : begins) + " UTC, " + words;
    }
    return c;
}

void printEntry(std::FILE *out, const ListRequest &request, const CalendarEntry &c,
                const std::string &made) {
    printLine(out, "BEGIN:VEVENT");
    printLine(out, "UID:" + c.uid + UID_DOMAIN);
    printLine(out, "DTSTAMP:" + made);
    printLine(out, "DTSTART:" + stamp(c.start));
    printLine(out, "DTEND:" + stamp(c.end));
    printLine(out, "SUMMARY:" + escaped(c.summary));
    if (!c.description.empty()) printLine(out, "DESCRIPTION:" + escaped(c.description));
    if (request.atGiven) {
        char geo[64];
        std::snprintf(geo, sizeof geo, "%.6f;%.6f", request.at.latitude, request.at.longitude);
        printLine(out, "LOCATION:" + escaped(placeName(request.at)));
        printLine(out, std::string("GEO:") + geo);
    }
    if (request.alarmMinutes > 0) {
        printLine(out, "BEGIN:VALARM");
        printLine(out, "ACTION:DISPLAY");
        printLine(out, "DESCRIPTION:" + escaped(c.summary));
        printLine(out, "TRIGGER:-PT" + std::to_string(request.alarmMinutes) + "M");
        printLine(out, "END:VALARM");
    }
    printLine(out, "END:VEVENT");
}

} // namespace

void printCalendar(std::FILE *out, const ListRequest &request, const std::vector<Span> &spans,
                   const std::vector<View> &views, std::time_t now) {
    std::vector<CalendarEntry> entries;
    for (const Span &s : spans)
        if (seenInViews(s, views)) entries.push_back(entryOf(s, spans, views, request));
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const CalendarEntry &a, const CalendarEntry &b) { return a.start < b.start; });
    const std::string made = stamp(now);
    printLine(out, "BEGIN:VCALENDAR");
    printLine(out, "VERSION:2.0");
    printLine(out, "PRODID:-//vandrel//Jupiter's Red Spot and moons//EN");
    printLine(out, "CALSCALE:GREGORIAN");
    for (const CalendarEntry &c : entries) printEntry(out, request, c, made);
    // A calendar holds at least one component: with nothing to enter, the zone its times are in.
    if (entries.empty()) {
        warn(request.atGiven ? "nothing of the window can be seen from " + placeName(request.at) +
                                   ": the calendar holds no event"
                             : "nothing happens in the window: the calendar holds no event");
        for (const char *line : {"BEGIN:VTIMEZONE", "TZID:UTC", "BEGIN:STANDARD",
                                 "DTSTART:19700101T000000", "TZOFFSETFROM:+0000",
                                 "TZOFFSETTO:+0000", "TZNAME:UTC", "END:STANDARD", "END:VTIMEZONE"})
            printLine(out, line);
    }
    printLine(out, "END:VCALENDAR");
}
