// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/transit_list.h"
#include "cmdline/words.h"
#include "ephemeris/roots.h"
#include "ephemeris/spot_drift.h"
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"
#include "error/fatal.h"
#include "list/calendar.h"
#include "list/meridian.h"
#include "list/moons.h"
#include "list/mutual.h"
#include "list/names.h"
#include "list/nights.h"
#include "list/notes.h"
#include "list/phenomena.h"
#include "list/planets.h"
#include "list/sky.h"
#include "list/span.h"
#include "list/zone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A measurement older (or younger) than this at the list's start is worth a warning.
constexpr double FRESH_MONTHS = 6;
// The largest error of a longitude carried 3, 6 and 12 months that the back-test over the
// measured record of 1995-2025 found, in minutes of transit time (scripts/drift-backtest,
// docs/ACCURACY.md): by the default drift, and by the drift of the twelve months before, as
// observers give it. Between them the error is read off a straight line, beyond a year in
// proportion.
struct AgeError {
    double months, defaultDrift, givenDrift;
};
constexpr AgeError AGE_ERRORS[] = {{0, 0, 0}, {3, 8, 5}, {6, 16, 10}, {12, 29, 18}};
// A rotation of System II in minutes: an error past it places the spot nowhere.
constexpr double ROTATION_MINUTES = 595.6;

// The searches look a minute past either end of the window, for the events shown at its ends.
constexpr double MARGIN_DAYS = 1.0 / 1440;
// And the moons' this far either side, for the whole of each span under way at either end:
// longer than any transit, shadow, eclipse or occultation, Callisto's included.
constexpr double SPAN_DAYS = 0.5;
constexpr int WHAT_WIDTH = 27; // the longest, "Ganymede occultation begins"
constexpr int CODE_WIDTH = 4;  // "Tr.I"
constexpr int LINE_COLUMNS = 80;

// A longitude as given: whole degrees bare, a fraction to the tenth (80, 80.5).
std::string longitudeName(double degrees) {
    char text[32];
    const double tenths = foldDegrees(std::round(degrees * 10) / 10);
    std::snprintf(text, sizeof text, tenths == std::floor(tenths) ? "%.0f" : "%.1f", tenths);
    return text;
}

// A UTC date as YYYY-MM-DD, in the form timed when it has a time of day: " %H:%M UTC" for a
// measurement, "T%H:%M" as --from is typed.
std::string dateName(std::time_t t, const char *timed = "%Y-%m-%d %H:%M UTC") {
    std::tm when;
    char text[32] = "";
    if (gmtime_r(&t, &when) != nullptr)
        std::strftime(text, sizeof text, when.tm_hour || when.tm_min ? timed : "%Y-%m-%d", &when);
    return text;
}

// The spot as measured and carried to the list's start.
void printMeasurement(std::FILE *out, const Spot &spot, double firstDay) {
    const SpotMeasurement measurement = {spot.longitude, spot.day, spot.drift};
    const bool saved = spot.from == SpotFrom::SPOT_FILE;
    // Folded after rounding to the tenth shown, so that 359.96 reads 0.0, not 360.0.
    const double carried =
        foldDegrees(std::round(carriedLongitude(measurement, firstDay) * 10) / 10);
    std::fprintf(out,
                 "System II longitude %s as measured on %s%s,\n"
                 "drifting %+.2f° a month (%s), carried to %.1f° at the list's start,\n",
                 longitudeName(spot.longitude).c_str(), dateName(spot.measured).c_str(),
                 saved ? " (spot file)" : "", spot.drift + 0.0,
                 !spot.driftGiven ? "by default"
                 : saved          ? "as saved"
                                  : "as given",
                 carried);
}

// The largest error the back-test found for a measurement so many months old, in minutes.
double ageError(double months, bool driftGiven) {
    const auto error = [driftGiven](const AgeError &a) {
        return driftGiven ? a.givenDrift : a.defaultDrift;
    };
    const AgeError &year = AGE_ERRORS[std::size(AGE_ERRORS) - 1];
    if (months >= year.months) return error(year) * months / year.months;
    std::size_t i = 1;
    while (AGE_ERRORS[i].months < months) i++;
    const AgeError &a = AGE_ERRORS[i - 1], &b = AGE_ERRORS[i];
    return error(a) + (error(b) - error(a)) * (months - a.months) / (b.months - a.months);
}

// For a measurement more than six months from the list's start, what its age may cost, and what
// mends it: a newer one, or for one made after the start, one nearer it. Beside the moons' events,
// which its age does not touch, it speaks of the spot's times.
void printAge(std::FILE *out, const Spot &spot, double firstDay, bool moons) {
    const double months = std::fabs(firstDay - spot.day) / DAYS_PER_MONTH;
    if (months <= FRESH_MONTHS) return;
    const bool before = spot.day < firstDay;
    // Near the threshold a tenth of a month shows why it is warned of.
    char age[32];
    std::snprintf(age, sizeof age, months < 10 ? "%.1f" : "%.0f", months);
    const double error = ageError(months, spot.driftGiven);
    if (error >= ROTATION_MINUTES)
        std::fprintf(out,
                     "Measured %s months %s the list's start: the spot may have drifted a whole\n"
                     "turn or more since, so %s cannot place it.\n",
                     age, before ? "before" : "after", moons ? "the spot's times" : "these times");
    else if (before)
        std::fprintf(out,
                     moons ? "Measured %s months before the list's start: the spot's times may be "
                             "off\nby up to %.0f minutes; a newer measurement mends it.\n"
                           : "Measured %s months before the list's start: the times may be off by "
                             "up\nto %.0f minutes; a newer measurement mends it.\n",
                     age, error);
    else
        std::fprintf(
            out,
            "Measured %s months after the list's start and carried back to it: the\n"
            "%stimes may be off by up to %.0f minutes; a measurement nearer it mends it.\n",
            age, moons ? "spot's " : "", error);
}

// How many of the window's lines the place cannot see, and why; the first reason counts.
void printLeftOut(std::FILE *out, const ListRequest &request, int all, int daylight, int low,
                  const char *noun) {
    const int left = daylight + low;
    const char *plural = all == 1 ? "" : "s";
    if (left == 0) {
        std::fprintf(out, "All %d %s%s can be seen from %s.\n", all, noun, plural,
                     placeName(request.at).c_str());
        return;
    }
    if (left == all)
        std::fprintf(out, "None of the %d %s%s can be seen from %s:\n", all, noun, plural,
                     placeName(request.at).c_str());
    else
        std::fprintf(out, "Left out, %d of the %d %ss:\n", left, all, noun); // no line of times
    // The reasons on a line of their own that begins with a word: only times begin with a digit.
    if (daylight) std::fprintf(out, "in daylight or twilight: %d%s", daylight, low ? "; " : "");
    if (low) std::fprintf(out, "with Jupiter lower than %d°: %d", request.limits.jupiterAbove, low);
    std::fprintf(out, ".\n");
}

// The spans of the window in which Jupiter stands within 15 degrees of the Sun, a day at a time.
void printNearTheSun(std::FILE *out, double firstDay, int days, std::time_t first) {
    const auto dateOf = [&](int day) {
        return dateName(first + static_cast<std::time_t>(day * SECONDS_PER_DAY), "%Y-%m-%d");
    };
    int from = -1;
    for (int day = 0; day <= days; day++) {
        const bool near = day < days && solarElongation(firstDay + day) < UNOBSERVABLE_ELONGATION;
        if (near && from < 0) from = day;
        if (!near && from >= 0) {
            std::fprintf(out, "Within %.0f° of the Sun, and not to be observed, from %s to %s.\n",
                         UNOBSERVABLE_ELONGATION, dateOf(from).c_str(), dateOf(day - 1).c_str());
            from = -1;
        }
    }
}

// The list's window: its first minute, its day count and its length.
struct Window {
    std::time_t first, end; // seconds since 1970 UTC, end excluded
    double firstDay;        // the day count of first
    int days;
};

// The window asked for; what is wrong with it, or nothing.
std::string windowOf(const ListRequest &request, Window &window) {
    window.first = request.first;
    window.days = request.days;
    window.end = window.first + static_cast<std::time_t>(request.days * SECONDS_PER_DAY);
    // The day count and the clock in step from the window's start; both run evenly within the
    // span where the day count is true.
    if (!dayCountAt(window.first, window.firstDay)) return "the clock cannot be read as a date";
    // The start is what is wrong when it is outside the ephemeris; else the days, running past it.
    const std::string start = request.start.empty() ? "now" : request.start;
    const std::string from = request.start.empty() ? "now" : "--from " + request.start;
    if (window.firstDay < FIRST_DAY)
        return from + " is before " + FIRST_DATE + ", where the ephemeris starts";
    if (window.firstDay > LAST_DAY)
        return from + " is past " + LAST_DATE + ", where the ephemeris ends";
    if (window.firstDay + request.days > LAST_DAY)
        return std::to_string(request.days) + " day" + (request.days == 1 ? "" : "s") + " from " +
               start + " run past " + LAST_DATE + ", where the ephemeris ends";
    return "";
}

// An edge at its minute, and with a place judged there, so that what is printed can be checked.
void setEdge(Edge &e, const PlanetTable &planets, const ListRequest &request) {
    e.minute = static_cast<std::time_t>(std::floor(secondsOfDayCount(e.day) / 60 + 0.5)) * 60;
    if (!request.atGiven) return;
    e.sky = skyAt(planets, e.minute, request.at);
    e.seen = seenIn(e.sky, request.limits);
}

// The spot's transits and with the moons their spans and great moments, each that the window
// holds a part of (a moment, its minute), in the order they begin.
std::vector<Span> spansOf(const ListRequest &request, const Window &window,
                          const PlanetTable &planets, bool season) {
    const double from = window.firstDay - MARGIN_DAYS,
                 to = window.firstDay + window.days + MARGIN_DAYS;
    // Undated, the longitude stands still.
    const Spot &spot = request.spot;
    const SpotMeasurement measurement = {spot.longitude, spot.dated ? spot.day : window.firstDay,
                                         spot.dated ? spot.drift : 0};
    std::vector<Span> spans;
    for (double d : findMeridianTransits(planets, from, to, measurement)) {
        Span transit = {What::SPOT, 0, {d, 0}, {d, 0}};
        transit.rotation = rotationAt(planets, d, carriedLongitude(measurement, d));
        spans.push_back(transit);
    }
    if (request.moons) {
        std::vector<Span> moons = findMoonSpans(planets, from - SPAN_DAYS, to + SPAN_DAYS);
        const std::vector<Span> moments = greatMoments(moons);
        moons.insert(moons.end(), moments.begin(), moments.end());
        if (season) {
            const std::vector<Span> mutual =
                findMutualSpans(planets, from - SPAN_DAYS, to + SPAN_DAYS);
            moons.insert(moons.end(), mutual.begin(), mutual.end());
        }
        spans.insert(spans.end(), moons.begin(), moons.end());
    }
    for (Span &s : spans) {
        setEdge(s.begins, planets, request);
        if (isMutual(s))
            for (Edge *e : {&s.mutual.greatest, &s.mutual.fullFrom, &s.mutual.fullTo})
                setEdge(*e, planets, request);
        if (isMoment(s))
            s.ends = s.begins;
        else
            setEdge(s.ends, planets, request);
    }
    std::erase_if(spans, [&](const Span &s) {
        return s.begins.minute >= window.end ||
               (isMoment(s) ? s.begins.minute < window.first : s.ends.minute < window.first);
    });
    std::stable_sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return a.begins.minute < b.begins.minute;
    });
    return spans;
}

// A line of times: an edge of a span, or a moment.
struct Line {
    const Span *span;
    const Edge *edge;
};

// The lines of the window, every edge seen from somewhere that falls in it, in time order; at
// one minute the spot's first, then the moons' as they come. A mutual event's greatest is a line
// between its edges.
std::vector<Line> linesOf(const std::vector<Span> &spans, const Window &window) {
    std::vector<Line> lines;
    for (const Span &s : spans) {
        if (isGreatMoment(s)) continue;
        // A moment's one edge, an event's two, a mutual event's three.
        const Edge *const edges[] = {&s.begins, isMutual(s) ? &s.mutual.greatest : nullptr,
                                     isMoment(s) ? nullptr : &s.ends};
        for (const Edge *e : edges) {
            if (e != nullptr && !e->hidden && window.first <= e->minute && e->minute < window.end)
                lines.push_back({&s, e});
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        if (a.edge->minute != b.edge->minute) return a.edge->minute < b.edge->minute;
        if ((a.span->what == What::SPOT) != (b.span->what == What::SPOT))
            return a.span->what == What::SPOT;
        return a.edge->day < b.edge->day;
    });
    return lines;
}

// A mutual event's line: its title as it begins, then indented, its greatest (the share of the
// covered moon's diameter, its cover, the light it loses) and its end.
void mutualWords(const Line &l, std::string &what) {
    const Span &s = *l.span;
    if (l.edge == &s.begins) {
        what = mutualTitle(s);
        return;
    }
    if (l.edge == &s.ends) {
        what = "  ends";
        return;
    }
    what = "  " + mutualFigures(s);
}

// What a line says and its code: "Io transit begins", "Tr.I".
void lineWords(const Line &l, bool moons, std::string &what, std::string &code) {
    const Span &s = *l.span;
    if (s.what == What::SPOT) {
        what = moons ? SPOT_LINE : "";
        code = SPOT_CODE;
        return;
    }
    if (isMutual(s)) {
        mutualWords(l, what);
        code = mutualCode(s);
        return;
    }
    const EventName &name = nameOf(s);
    const int edge = l.edge == &s.begins ? 0 : 1;
    what = std::string(MOON_NAMES[moonOf(s)]) + " " + (s.closest ? name.graze : name.words[edge]);
    code = s.closest ? name.grazeCode : name.code[edge];
}

// A note within the columns, each line after the first indented: broken before a parenthesis
// that would not fit, so that a local time keeps its clock beside it, or else at a space.
void printNote(std::FILE *out, const std::string &text) {
    std::string_view rest = text;
    for (const char *indent = "";; indent = "  ") {
        // The byte past the columns the line has room for, characters counted, not bytes.
        std::size_t columns = std::strlen(indent), end = 0;
        while (end < rest.size() && columns <= static_cast<std::size_t>(LINE_COLUMNS))
            columns += (static_cast<unsigned char>(rest[end++]) & 0xC0) != 0x80;
        std::size_t cut = std::string_view::npos;
        if (columns > static_cast<std::size_t>(LINE_COLUMNS)) {
            cut = rest.rfind(" (", end - 1);
            if (cut == std::string_view::npos || cut < end / 2) cut = rest.rfind(' ', end - 1);
        }
        if (cut == std::string_view::npos || cut == 0) {
            std::fprintf(out, "%s%.*s\n", indent, static_cast<int>(rest.size()), rest.data());
            return;
        }
        std::fprintf(out, "%s%.*s\n", indent, static_cast<int>(cut), rest.data());
        rest.remove_prefix(cut + 1);
    }
}

// A line for each edge the place sees (every one without --at), the notes among them, and with
// --at each night opened by its frame; then with --at how many it cannot see.
void printRows(std::FILE *out, const ListRequest &request, const std::vector<Span> &spans,
               const Window &window, const PlanetTable &planets) {
    const std::vector<Line> lines = linesOf(spans, window);
    const std::vector<View> views = viewsOf(planets, request, window.end);
    // The local time on every line or on none: where the zone ever differs from UTC.
    bool local = daylight != 0 || timezone != 0;
    for (const Line &l : lines) local = local || localDiffers(l.edge->minute);
    const std::vector<Note> notes =
        request.moons ? notesOf(spans, views, request.limits, local) : std::vector<Note>{};
    // The zone's column as wide as its widest name in the window, where a column follows it.
    int zoneWidth = 0;
    if (local && (request.moons || request.atGiven))
        for (const Line &l : lines)
            zoneWidth = std::max(zoneWidth, static_cast<int>(zoneAt(l.edge->minute).size()));
    // Nights are framed where there is a place to have them.
    std::time_t night = 0;
    bool framed = false;
    const auto frame = [&](std::time_t t) {
        if (!request.atGiven || (framed && nightOf(t, request.at) == night)) return;
        night = nightOf(t, request.at);
        framed = true;
        // A blank line between nights, then the frame's two lines.
        const std::string text = nightFrame(night, views, planets, request, local);
        const std::size_t newline = text.find('\n');
        std::fprintf(out, "\n%s\n", text.substr(0, newline).c_str());
        printNote(out, text.substr(newline + 1));
    };
    std::size_t said = 0; // the notes said so far
    const auto sayNotes = [&](std::time_t until) {
        for (; said < notes.size() && notes[said].at <= until; said++) {
            frame(notes[said].at);
            printNote(out, notes[said].text);
        }
    };
    int inDaylight = 0, low = 0;
    for (const Line &l : lines) {
        const Edge &e = *l.edge;
        inDaylight += e.seen == Seen::IN_DAYLIGHT;
        low += e.seen == Seen::TOO_LOW;
        if (e.seen != Seen::SEEN) continue;
        sayNotes(e.minute);
        frame(e.minute);
        std::string what, code;
        lineWords(l, request.moons, what, code);
        std::fputs(utcMinute(e.minute).c_str(), out);
        if (local) std::fprintf(out, "  %s", localMinute(e.minute, zoneWidth).c_str());
        if (request.moons)
            std::fprintf(out, "  %-*s  %-*s", WHAT_WIDTH, what.c_str(),
                         request.atGiven ? CODE_WIDTH : 0, code.c_str());
        // Jupiter's altitude and direction; one space after a code keeps the line within 80
        // columns with the widest zone's name.
        if (request.atGiven)
            std::fprintf(out, "%s%ld° %s", request.moons ? " " : "  ",
                         std::lround(e.sky.jupiterAltitude), compassPoint(e.sky.jupiterAzimuth));
        std::fputc('\n', out);
    }
    sayNotes(window.end);
    if (request.atGiven)
        printLeftOut(out, request, static_cast<int>(lines.size()), inDaylight, low,
                     request.moons ? "event" : "transit");
}

// What the list is of, and how far Jupiter stands from the Sun over it; each line within 80
// columns.
void printHeader(std::FILE *out, const ListRequest &line, const Window &window,
                 const Season *season) {
    if (line.spot.dated)
        printMeasurement(out, line.spot, window.firstDay);
    else
        std::fprintf(out, "System II longitude %s\n", longitudeName(line.spot.longitude).c_str());
    std::fprintf(out, "on Jupiter's central meridian, %d day%s from ", window.days,
                 window.days == 1 ? "" : "s");
    std::fputs(utcMinute(window.first).c_str(), out);
    if (line.moons)
        std::fprintf(
            out, ",\nwith the four Galilean moons' transits, shadows, eclipses and occultations");
    if (season != nullptr) {
        const auto date = [](double day) {
            return dateName(static_cast<std::time_t>(secondsOfDayCount(day)), "%Y-%m-%d");
        };
        std::fprintf(out,
                     ",\nand, in their season of mutual events (from %s to %s),\nthe "
                     "moons' eclipses and occultations of one another",
                     date(season->begins).c_str(), date(season->ends).c_str());
    }
    if (line.atGiven)
        std::fprintf(out,
                     ",\nseen from %s, with the Sun %d° or more below the horizon\nand Jupiter %d° "
                     "or more above it, its altitude and direction ending each line",
                     placeName(line.at).c_str(), line.limits.sunBelow, line.limits.jupiterAbove);
    std::fprintf(out, ":\n");
    const double elongation = solarElongation(window.firstDay);
    if (elongation < UNOBSERVABLE_ELONGATION && std::lround(elongation) >= UNOBSERVABLE_ELONGATION)
        // Rounded to the limit, the figure would deny the warning that follows it.
        std::fprintf(out, "Jupiter stands %.1f° from the Sun",
                     std::fmin(std::round(elongation * 10) / 10, UNOBSERVABLE_ELONGATION - 0.1));
    else
        std::fprintf(out, "Jupiter stands %ld° from the Sun", std::lround(elongation));
    if (elongation < UNOBSERVABLE_ELONGATION) std::fprintf(out, ": too close to it to be observed");
    std::fprintf(out, ".\n");
    printNearTheSun(out, window.firstDay, window.days, window.first);
    if (line.spot.dated) printAge(out, line.spot, window.firstDay, line.moons);
}

// What an observer needs to judge the times; beside the moons' events, of the spot's alone.
void printFooter(std::FILE *out, const ListRequest &line, bool season) {
    std::fprintf(
        out,
        line.moons ? "A degree of error in the spot's longitude moves its times by %.2f minutes.\n"
                     "The spot is well placed for about 50 minutes either side of its transits.\n"
                   : "A degree of error in the spot's longitude moves these times by %.2f "
                     "minutes.\nThe spot is well placed for about 50 minutes either side of "
                     "each.\n",
        MINUTES_PER_DEGREE);
    if (line.moons)
        std::fprintf(out, "A moon's transit or occultation begins or ends as the limb crosses its "
                          "centre,\nits shadow's as the shadow's centre enters or leaves the "
                          "sunlit part we see;\nan eclipse at half light.\n");
    if (season)
        std::fprintf(out,
                     "A mutual event's lines: its first contact, then at its greatest the share "
                     "of\nthe covered moon's diameter hidden or in the umbra and the share of its "
                     "light\nlost, then its last contact; one that takes less than %.0f%% is "
                     "left out.\n",
                     LEAST_MUTUAL_DROP * 100);
}

} // namespace

std::string listTransits(const ListRequest &request, std::time_t now, std::FILE *out) {
    tzset();
    if (const char *tz = std::getenv("TZ"); !zoneKnown(tz))
        warn("TZ=" + quotedWord(tz) + " names no time zone here: the times are in UTC alone");
    Window window;
    if (std::string wrong = windowOf(request, window); !wrong.empty()) return wrong;
    // Read by every search of the window and every look at the sky.
    const double margin = MARGIN_DAYS + (request.moons ? SPAN_DAYS : 0);
    const PlanetTable planets =
        planetsForDays(window.firstDay - margin, window.firstDay + window.days + margin);
    // The moons cover one another only in their seasons; outside one nothing is searched.
    Season season;
    const bool seasonal =
        request.moons && seasonOf(planets, window.firstDay, window.firstDay + window.days, season);
    const std::vector<Span> spans = spansOf(request, window, planets, seasonal);
    if (request.ics) {
        printCalendar(out, request, spans, viewsOf(planets, request, window.end), now);
        return "";
    }
    printHeader(out, request, window, seasonal ? &season : nullptr);
    printRows(out, request, spans, window, planets);
    printFooter(out, request, seasonal);
    return "";
}
