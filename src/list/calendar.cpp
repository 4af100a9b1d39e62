// SPDX-License-Identifier: GPL-2.0-or-later
// Each entry has a UID made of what it is and the minute it began, so that a calendar that
// imports a later list, longer or from another start, updates the entries it has instead of
// adding them again: a moon's event is known by its start even where the list shows only its
// end, the start lying in the half day before the window.
#include "list/calendar.h"
#include "list/sky.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t LINE_OCTETS = 75; // a content line's longest, before it is folded
constexpr const char *UID_DOMAIN = "@vandrel";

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

// Where the place sees Jupiter at an entry's minute, in the list's words.
std::string skyWords(const Entry &e) {
    char text[64];
    std::snprintf(text, sizeof text, "Jupiter %ld° high in the %s",
                  std::lround(e.sky.jupiterAltitude), compassPoint(e.sky.jupiterAzimuth));
    return text;
}

// The entry of the same moon's same phenomenon that comes next after at in list, or null.
const Entry *nextOfItsKind(const std::vector<Entry> &list, std::size_t at) {
    for (std::size_t i = at + 1; i < list.size(); i++)
        if (list[i].moon == list[at].moon && list[i].kind == list[at].kind && !list[i].closest)
            return &list[i];
    return nullptr;
}

// The minute the phenomenon that e ends began, from what was found before it; 0 when its start
// was hidden or is not among them.
std::time_t beganAt(const Entries &entries, const Entry &e) {
    const Entry *began = nullptr;
    for (const std::vector<Entry> *list : {&entries.before, &entries.within})
        for (const Entry &other : *list) {
            if (&other == &e) return began ? began->minute : 0;
            if (other.moon == e.moon && other.kind == e.kind && !other.closest)
                began = other.begins ? &other : nullptr;
        }
    return 0;
}

struct CalendarEntry {
    std::time_t start, end; // end 0: an entry at its minute
    std::string uid, summary, description;
};

void printEntry(std::FILE *out, const CommandLine &line, const CalendarEntry &c,
                const std::string &made) {
    printLine(out, "BEGIN:VEVENT");
    printLine(out, "UID:" + c.uid + UID_DOMAIN);
    printLine(out, "DTSTAMP:" + made);
    printLine(out, "DTSTART:" + stamp(c.start));
    if (c.end) printLine(out, "DTEND:" + stamp(c.end));
    printLine(out, "SUMMARY:" + escaped(c.summary));
    if (!c.description.empty()) printLine(out, "DESCRIPTION:" + escaped(c.description));
    if (line.atGiven) {
        char geo[64];
        std::snprintf(geo, sizeof geo, "%.6f;%.6f", line.at.latitude, line.at.longitude);
        printLine(out, "LOCATION:" + escaped(placeName(line.at)));
        printLine(out, std::string("GEO:") + geo);
    }
    printLine(out, "END:VEVENT");
}

// The calendar's entry for the seen entry at in the window, or for none when it ends one that
// an earlier entry already spans.
bool calendarEntry(const Entries &entries, std::size_t at, bool atGiven, CalendarEntry &c) {
    const std::vector<Entry> &within = entries.within;
    const Entry &e = within[at];
    const std::string minute = minuteStamp(e.minute);
    c = {e.minute, 0, "", e.what + " (" + e.code + ")", atGiven ? skyWords(e) : ""};
    if (e.moon < 0) {
        c.uid = minute + "-red-spot";
        return true;
    }
    const std::string which =
        std::string("-") + MOON_NAMES[e.moon] + "-" + EVENT_NAMES[static_cast<int>(e.kind)].name;
    if (e.closest) {
        c.uid = minute + which + "-graze";
        return true;
    }
    if (e.begins) {
        c.uid = minute + which;
        const Entry *end = nextOfItsKind(within, at);
        if (end && !end->begins && end->seen == Seen::SEEN) {
            const EventName &name = EVENT_NAMES[static_cast<int>(e.kind)];
            c.end = end->minute;
            c.summary = std::string(MOON_NAMES[e.moon]) + " " + name.name +
                        (e.grazing ? " grazing (" : " (") + name.code[0] + " to " + name.code[1] +
                        ")";
            if (atGiven)
                c.description = skyWords(e) + " as it begins, " + skyWords(*end) + " as it ends";
        }
        return true;
    }
    // An end: spanned already when its beginning is listed and seen.
    for (std::size_t i = at; i-- > 0;)
        if (within[i].moon == e.moon && within[i].kind == e.kind && !within[i].closest) {
            if (within[i].begins && within[i].seen == Seen::SEEN) return false;
            break;
        }
    const std::time_t began = beganAt(entries, e);
    c.uid = began ? minuteStamp(began) + which : minute + which + "-end";
    return true;
}

} // namespace

void printCalendar(std::FILE *out, const CommandLine &line, const Entries &entries,
                   std::time_t now) {
    const std::string made = stamp(now);
    printLine(out, "BEGIN:VCALENDAR");
    printLine(out, "VERSION:2.0");
    printLine(out, "PRODID:-//vandrel//Jupiter's Red Spot and moons//EN");
    printLine(out, "CALSCALE:GREGORIAN");
    for (std::size_t at = 0; at < entries.within.size(); at++) {
        CalendarEntry c;
        if (entries.within[at].seen == Seen::SEEN && calendarEntry(entries, at, line.atGiven, c))
            printEntry(out, line, c, made);
    }
    printLine(out, "END:VCALENDAR");
}
