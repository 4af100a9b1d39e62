// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/transit_list.h"
#include "cmdline/words.h"
#include "ephemeris/roots.h"
#include "ephemeris/spot_drift.h"
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"
#include "error/fatal.h"
#include "list/calendar.h"
#include "list/entries.h"
#include "list/meridian.h"
#include "list/moons.h"
#include "list/notes.h"
#include "list/phenomena.h"
#include "list/planets.h"
#include "list/sky.h"
#include "list/zone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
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
// And the moons' search this far before it, for what is under way as it starts: longer than any
// transit, shadow, eclipse or occultation, Callisto's included.
constexpr double UNDER_WAY_DAYS = 0.5;
// How often the sky of --at is looked at for when Jupiter comes into view: far shorter than any
// night, each coming into view then found to the minute.
constexpr double VIEW_STEP_SECONDS = 600;
constexpr int WHAT_WIDTH = 27; // the longest, "Ganymede occultation begins"
constexpr int CODE_WIDTH = 4;  // "Tr.I"
// A zone's name wider than this is given as its offset, "+0330", so that a line with the moons,
// the local time and the sky keeps within 80 columns.
constexpr std::size_t ZONE_WIDTH = 5;

// The minute t in UTC, as every line of times begins.
void printMinute(std::FILE *out, std::time_t t) {
    std::tm when;
    char text[32];
    if (gmtime_r(&t, &when) != nullptr &&
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &when))
        std::fputs(text, out);
}

// The local zone's name at t, or its offset where the name is too wide.
std::string zoneAt(std::time_t t) {
    std::tm when;
    char name[64] = "";
    if (localtime_r(&t, &when) == nullptr) return "";
    const std::size_t length = std::strftime(name, sizeof name, "%Z", &when);
    if (length == 0 || length > ZONE_WIDTH) std::strftime(name, sizeof name, "%z", &when);
    return name;
}

// The same minute on the local clock, beside the UTC one: its weekday tells its date, which is
// the UTC date's or a day either side; the zone's name padded to width, so that the columns stand
// still where summer time begins or ends.
void printLocalMinute(std::FILE *out, std::time_t t, int width) {
    std::tm when;
    char text[32];
    if (localtime_r(&t, &when) == nullptr || !std::strftime(text, sizeof text, "%a %H:%M", &when))
        return;
    std::fprintf(out, "  %s %-*s", text, width, zoneAt(t).c_str());
}

// Whether the local clock reads otherwise than UTC at t.
bool localDiffers(std::time_t t) {
    std::tm when;
    return localtime_r(&t, &when) != nullptr && when.tm_gmtoff != 0;
}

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

// How many transits of the window the place cannot see, and why; the first reason counts.
void printLeftOut(std::FILE *out, const Place &place, int all, int daylight, int low,
                  const char *noun) {
    const int left = daylight + low;
    const char *plural = all == 1 ? "" : "s";
    if (left == 0) {
        std::fprintf(out, "All %d %s%s can be seen from %s.\n", all, noun, plural,
                     placeName(place).c_str());
        return;
    }
    if (left == all)
        std::fprintf(out, "None of the %d %s%s can be seen from %s:\n", all, noun, plural,
                     placeName(place).c_str());
    else
        std::fprintf(out, "Left out, %d of the %d %ss:\n", left, all, noun); // no line of times
    // The reasons on a line of their own that begins with a word: only times begin with a digit.
    if (daylight) std::fprintf(out, "in daylight or twilight: %d%s", daylight, low ? "; " : "");
    if (low) std::fprintf(out, "with Jupiter lower than %d°: %d", JUPITER_ABOVE, low);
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

// The window that line asks for, the clock reading now unless --from gives its start; what is
// wrong with it, or nothing.
std::string windowOf(const CommandLine &line, std::time_t now, Window &window) {
    // Without --from the window starts at the minute the clock is in, as its header says.
    window.first = line.fromWord ? line.from : now - ((now % 60) + 60) % 60;
    window.days = line.days;
    window.end = window.first + static_cast<std::time_t>(line.days * SECONDS_PER_DAY);
    // The day count and the clock in step from the window's start; both run evenly within the
    // span where the day count is true.
    if (!dayCountAt(window.first, window.firstDay)) return "the clock cannot be read as a date";
    // The start is what is wrong when it is outside the ephemeris; else the days, running past it.
    const std::string from = line.fromWord ? std::string("--from ") + line.fromWord : "now";
    if (window.firstDay < FIRST_DAY)
        return from + " is before " + FIRST_DATE + ", where the ephemeris starts";
    if (window.firstDay > LAST_DAY)
        return from + " is past " + LAST_DATE + ", where the ephemeris ends";
    if (window.firstDay + line.days > LAST_DAY)
        return std::to_string(line.days) + " day" + (line.days == 1 ? "" : "s") + " from " +
               (line.fromWord ? line.fromWord : "now") + " run past " + LAST_DATE +
               ", where the ephemeris ends";
    return "";
}

// The spot's transits and, with --moons, the moons' events of the window, in time order: each
// at its minute, when that minute belongs to the window, so that windows that meet list each
// event once.
Entries entriesOf(const CommandLine &line, const Window &window, const PlanetTable &planets) {
    const double from = window.firstDay - MARGIN_DAYS,
                 to = window.firstDay + window.days + MARGIN_DAYS;
    // Undated, the longitude stands still.
    const Spot &spot = line.spot;
    const SpotMeasurement measurement = {spot.longitude, spot.dated ? spot.day : window.firstDay,
                                         spot.dated ? spot.drift : 0};
    Entries entries;
    const auto add = [&](double d, Entry entry) {
        double seconds =
            static_cast<double>(window.first) + (d - window.firstDay) * SECONDS_PER_DAY;
        entry.minute = static_cast<std::time_t>(std::floor(seconds / 60 + 0.5)) * 60;
        if (entry.minute >= window.first && entry.minute < window.end)
            entries.within.push_back(std::move(entry));
        else if (entry.minute < window.first && entry.moon >= 0)
            entries.before.push_back(std::move(entry));
    };
    for (double d : findMeridianTransits(planets, from, to, measurement))
        add(d, {0, line.moons ? SPOT_LINE : "", SPOT_CODE});
    if (!line.moons) return entries;
    for (const MoonEvent &e : findMoonEvents(planets, from - UNDER_WAY_DAYS, to)) {
        const EventName &name = EVENT_NAMES[static_cast<int>(e.what)];
        const std::string moon = MOON_NAMES[e.moon];
        add(e.day,
            {0, e.closest ? moon + " " + name.graze : moon + " " + name.words[e.begins ? 0 : 1],
             e.closest ? name.grazeCode : name.code[e.begins ? 0 : 1], e.moon, e.what, e.begins,
             e.closest, e.grazing, e.missKm});
    }
    std::stable_sort(entries.within.begin(), entries.within.end(),
                     [](const Entry &a, const Entry &b) { return a.minute < b.minute; });
    return entries;
}

// What the list is of, and how far Jupiter stands from the Sun over it; each line within 80
// columns.
void printHeader(std::FILE *out, const CommandLine &line, const Window &window) {
    if (line.spot.dated)
        printMeasurement(out, line.spot, window.firstDay);
    else
        std::fprintf(out, "System II longitude %s\n", longitudeName(line.spot.longitude).c_str());
    std::fprintf(out, "on Jupiter's central meridian, %d day%s from ", window.days,
                 window.days == 1 ? "" : "s");
    printMinute(out, window.first);
    if (line.moons)
        std::fprintf(
            out, ",\nwith the four Galilean moons' transits, shadows, eclipses and occultations");
    if (line.atGiven)
        std::fprintf(out,
                     ",\nseen from %s, with the Sun %d° or more below the horizon\nand Jupiter %d° "
                     "or more above it, its altitude and direction ending each line",
                     placeName(line.at).c_str(), -SUN_BELOW, JUPITER_ABOVE);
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

// What a place sees of Jupiter in its sky, by the rule every line of --at is held to.
Seen seenIn(const Sky &sky) {
    if (sky.sunAltitude > SUN_BELOW) return Seen::IN_DAYLIGHT;
    return sky.jupiterAltitude < JUPITER_ABOVE ? Seen::TOO_LOW : Seen::SEEN;
}

// Whether the place sees each entry, and the sky at its minute: judged at the minute shown, so
// that what is printed can be checked.
void judgeFrom(const Place &at, const PlanetTable &planets, std::vector<Entry> &entries) {
    for (Entry &entry : entries) {
        entry.sky = skyAt(planets, entry.minute, at);
        entry.seen = seenIn(entry.sky);
    }
}

bool inView(const PlanetTable &planets, std::time_t t, const Place &at) {
    return seenIn(skyAt(planets, t, at)) == Seen::SEEN;
}

// The spans of the window in which the place sees Jupiter, each from the minute it comes into
// view to the first out of view, as the lines are judged; the sky looked at every few minutes
// and each change found to the minute.
std::vector<View> viewsOf(const PlanetTable &planets, const Window &window, const Place &at) {
    std::vector<View> views;
    const std::time_t last = window.end - 60;
    // The first whole minute on the other side of a change between t and next.
    const auto changeBetween = [&](std::time_t t, std::time_t next, bool wasInView) {
        const double found =
            bisect(static_cast<double>(t), static_cast<double>(next), 1, [&](double s) {
                return inView(planets, static_cast<std::time_t>(s), at) == wasInView;
            });
        std::time_t minute = (static_cast<std::time_t>(found) + 59) / 60 * 60;
        while (minute < next && inView(planets, minute, at) == wasInView) minute += 60;
        return minute;
    };
    bool wasInView = inView(planets, window.first, at);
    if (wasInView) views.push_back({window.first, window.end, true, true});
    for (std::time_t t = window.first; t < last;) {
        const std::time_t next = std::min(last, t + static_cast<std::time_t>(VIEW_STEP_SECONDS));
        const bool isInView = inView(planets, next, at);
        if (isInView && !wasInView)
            views.push_back({changeBetween(t, next, false), window.end, false, true});
        if (!isInView && wasInView) {
            views.back().close = changeBetween(t, next, true);
            views.back().closeAfter = false;
        }
        wasInView = isInView;
        t = next;
    }
    return views;
}

// A line for each entry the place can see (every one without --at), then with --at how many
// it cannot. With the moons, what is under way as the list starts, or with --at as Jupiter
// comes into view, is said before the lines that follow.
void printRows(std::FILE *out, const CommandLine &line, const Entries &all, const Window &window,
               const PlanetTable &planets) {
    const std::vector<Entry> &entries = all.within;
    std::vector<Note> notes;
    if (line.moons)
        notes =
            notesOf(all, line.atGiven ? viewsOf(planets, window, line.at)
                                      : std::vector<View>{{window.first, window.end, true, true}});
    std::size_t said = 0; // the notes said so far
    const auto sayNotes = [&](std::time_t until) {
        for (; said < notes.size() && notes[said].at <= until; said++)
            std::fprintf(out, "%s\n", notes[said].text.c_str());
    };
    // The local time on every line or on none: where the zone ever differs from UTC.
    bool local = daylight != 0 || timezone != 0;
    for (const Entry &entry : entries) local = local || localDiffers(entry.minute);
    // The zone's column as wide as its widest name in the window, where a column follows it.
    int zoneWidth = 0;
    if (local && (line.moons || line.atGiven))
        for (const Entry &entry : entries)
            zoneWidth = std::max(zoneWidth, static_cast<int>(zoneAt(entry.minute).size()));
    int inDaylight = 0, low = 0;
    for (const Entry &entry : entries) {
        const std::time_t minute = entry.minute;
        const Sky &sky = entry.sky;
        inDaylight += entry.seen == Seen::IN_DAYLIGHT;
        low += entry.seen == Seen::TOO_LOW;
        if (entry.seen != Seen::SEEN) continue;
        sayNotes(minute);
        printMinute(out, minute);
        if (local) printLocalMinute(out, minute, zoneWidth);
        if (line.moons)
            std::fprintf(out, "  %-*s  %-*s", WHAT_WIDTH, entry.what.c_str(),
                         line.atGiven ? CODE_WIDTH : 0, entry.code);
        // Jupiter's altitude and direction; one space after a code keeps the line within 80
        // columns with the widest zone's name.
        if (line.atGiven)
            std::fprintf(out, "%s%ld° %s", line.moons ? " " : "  ",
                         std::lround(sky.jupiterAltitude), compassPoint(sky.jupiterAzimuth));
        std::fputc('\n', out);
    }
    sayNotes(window.end);
    if (line.atGiven)
        printLeftOut(out, line.at, static_cast<int>(entries.size()), inDaylight, low,
                     line.moons ? "event" : "transit");
}

// What an observer needs to judge the times; beside the moons' events, of the spot's alone.
void printFooter(std::FILE *out, const CommandLine &line) {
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
}

} // namespace

std::string listTransits(const CommandLine &line, std::time_t now, std::FILE *out) {
    tzset();
    if (const char *tz = std::getenv("TZ"); !zoneKnown(tz))
        warn("TZ=" + quotedWord(tz) + " names no time zone here: the times are in UTC alone");
    Window window;
    if (std::string wrong = windowOf(line, now, window); !wrong.empty()) return wrong;
    // Read by every search of the window and every look at the sky.
    const PlanetTable planets =
        planetsForDays(window.firstDay - MARGIN_DAYS, window.firstDay + window.days + MARGIN_DAYS);
    Entries entries = entriesOf(line, window, planets);
    if (line.atGiven) judgeFrom(line.at, planets, entries.within);
    if (line.ics) {
        printCalendar(out, line, entries, now);
        return "";
    }
    printHeader(out, line, window);
    printRows(out, line, entries, window, planets);
    printFooter(out, line);
    return "";
}
