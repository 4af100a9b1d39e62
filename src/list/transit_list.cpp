// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/transit_list.h"
#include "ephemeris/spot_drift.h"
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"
#include "list/meridian.h"
#include "list/phenomena.h"
#include "list/planets.h"
#include "list/sky.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double SECONDS_PER_DAY = 86400;

// A measurement older (or younger) than this at the list's start is worth a warning.
constexpr double FRESH_MONTHS = 6;
// The largest error of a longitude carried 12 months that the back-test over the measured record
// of 1995-2025 found, in minutes of transit time (scripts/drift-backtest, docs/ACCURACY.md): by
// the default drift, and by the drift of the twelve months before, as observers give it.
constexpr double YEAR_OLD_ERROR_DEFAULT_DRIFT = 29, YEAR_OLD_ERROR_GIVEN_DRIFT = 18;

// What each of the moons' events is called, and the observers' short code: transit and shadow
// ingress and egress, eclipse and occultation disappearance and reappearance.
struct EventName {
    const char *words[2], *code[2]; // begins, ends
};
const EventName EVENT_NAMES[] = {
    {{"transit begins", "transit ends"}, {"Tr.I", "Tr.E"}},
    {{"shadow begins", "shadow ends"}, {"Sh.I", "Sh.E"}},
    {{"eclipse begins", "eclipse ends"}, {"Ec.D", "Ec.R"}},
    {{"occultation begins", "occultation ends"}, {"Oc.D", "Oc.R"}},
};
const char *const MOON_NAMES[] = {"Io", "Europa", "Ganymede", "Callisto"};
constexpr const char *SPOT_LINE = "Red Spot on the meridian";
constexpr const char *SPOT_CODE = "GRS";
constexpr int WHAT_WIDTH = 27; // the longest, "Ganymede occultation begins"

// A line of the list: the minute it is shown at and, with --moons, what happens then.
struct Entry {
    std::time_t minute;
    std::string what;
    const char *code;
};

void printMinute(std::FILE *out, std::time_t t, bool local) {
    std::tm when;
    char text[64];
    if (local ? localtime_r(&t, &when) == nullptr : gmtime_r(&t, &when) == nullptr) return;
    // A zone's name too long for the line is given as its offset instead.
    if (std::strftime(text, sizeof text, local ? "%Y-%m-%d %H:%M %Z" : "%Y-%m-%d %H:%M UTC",
                      &when) == 0)
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M %z", &when);
    std::fputs(text, out);
}

// Whether the local clock reads otherwise than UTC at t.
bool localDiffers(std::time_t t) {
    std::tm when;
    return localtime_r(&t, &when) != nullptr && when.tm_gmtoff != 0;
}

std::string placeName(const Place &place) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %c %.2f %c", std::fabs(place.latitude),
                  place.latitude < 0 ? 'S' : 'N', std::fabs(place.longitude),
                  place.longitude < 0 ? 'W' : 'E');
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

// The spot as measured and carried to the list's start; then, for a measurement far from the
// start, what its age costs.
void printMeasurement(std::FILE *out, const CommandLine &line, const SpotMeasurement &spot,
                      double firstDay) {
    // Folded after rounding to the tenth shown, so that 359.96 reads 0.0, not 360.0.
    double carried = std::fmod(std::round(carriedLongitude(spot, firstDay) * 10) / 10, 360.0);
    if (carried < 0) carried += 360;
    carried += 0.0; // -0.0 prints its sign
    std::fprintf(out,
                 "System II longitude %d as measured on %s, drifting %+.2f° a month (%s),\n"
                 "carried to %.1f at the list's start, on Jupiter's central meridian, ",
                 line.longitude, dateName(line.measured).c_str(), spot.drift + 0.0,
                 line.driftGiven ? "as given" : "the default drift", carried);
}

void printAge(std::FILE *out, const CommandLine &line, double firstDay) {
    const double months = std::fabs(firstDay - line.measuredDay) / DAYS_PER_MONTH;
    if (months <= FRESH_MONTHS) return;
    const double yearOld =
        line.driftGiven ? YEAR_OLD_ERROR_GIVEN_DRIFT : YEAR_OLD_ERROR_DEFAULT_DRIFT;
    const long whole = std::lround(months);
    std::fprintf(out,
                 "Measured %ld months %s the list's start: expect the times to be off by up to "
                 "%.0f minutes;\na newer measurement mends it.\n",
                 whole, line.measuredDay < firstDay ? "before" : "after",
                 yearOld * std::fmax(1.0, months / 12));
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
        std::fprintf(out, "None of the %d %s%s can be seen from %s:", all, noun, plural,
                     placeName(place).c_str());
    else
        std::fprintf(out, "Left out, %d of the %d %ss:", left, all, noun); // no line of times
    if (daylight) std::fprintf(out, " %d in daylight or twilight%s", daylight, low ? "," : "");
    if (low) std::fprintf(out, " %d with Jupiter lower than %d°", low, JUPITER_ABOVE);
    std::fprintf(out, ".\n");
}

} // namespace

std::string listTransits(const CommandLine &line, std::time_t now, std::FILE *out) {
    tzset();
    // Without --from the window starts at the minute the clock is in, as its header says.
    const std::time_t first = line.fromGiven ? line.from : now - ((now % 60) + 60) % 60;
    std::tm start;
    if (gmtime_r(&first, &start) == nullptr) return "the clock cannot be read as a date";
    const int days = line.days;
    // The day count and the clock in step from the window's start; both run evenly within the
    // span where the day count is true.
    const double firstDay = daysSince1900(start);
    // What is wrong is the start when it is before the ephemeris, the days when they run past it.
    const std::string from = line.fromGiven ? dateName(first, "%Y-%m-%dT%H:%M") : "now";
    if (firstDay < FIRST_TRANSIT_DAY)
        return (line.fromGiven ? "--from " + from : from) +
               " is before 1900-03-01, where the ephemeris starts";
    if (firstDay + days > LAST_TRANSIT_DAY)
        return std::to_string(days) + " day" + (days == 1 ? "" : "s") + " from " + from +
               " run past 2100-02-28, where the ephemeris ends";

    // A transit belongs to the window when the minute it is shown at does, so that windows
    // that meet list each transit once.
    const double margin = 1.0 / 1440;
    const std::time_t end = first + static_cast<std::time_t>(days * SECONDS_PER_DAY);
    // Undated, the longitude stands still.
    const SpotMeasurement spot = {static_cast<double>(line.longitude),
                                  line.measuredGiven ? line.measuredDay : firstDay,
                                  line.measuredGiven ? line.drift : 0};
    std::vector<Entry> entries;
    const auto add = [&](double d, std::string what, const char *code) {
        double seconds = static_cast<double>(first) + (d - firstDay) * SECONDS_PER_DAY;
        std::time_t minute = static_cast<std::time_t>(std::floor(seconds / 60 + 0.5)) * 60;
        if (minute >= first && minute < end) entries.push_back({minute, std::move(what), code});
    };
    // Read by every search of the window and every look at the sky.
    const PlanetTable planets = planetsForDays(firstDay - margin, firstDay + days + margin);
    for (double d :
         findMeridianTransits(planets, firstDay - margin, firstDay + days + margin, spot))
        add(d, line.moons ? SPOT_LINE : "", SPOT_CODE);
    if (line.moons) {
        for (const MoonEvent &e :
             findMoonEvents(planets, firstDay - margin, firstDay + days + margin)) {
            const EventName &name = EVENT_NAMES[static_cast<int>(e.what)];
            add(e.day, std::string(MOON_NAMES[e.moon]) + " " + name.words[e.begins ? 0 : 1],
                name.code[e.begins ? 0 : 1]);
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.minute < b.minute; });
    }

    if (line.measuredGiven)
        printMeasurement(out, line, spot, firstDay);
    else
        std::fprintf(out, "System II longitude %d on Jupiter's central meridian, ", line.longitude);
    std::fprintf(out, "%d day%s from ", days, days == 1 ? "" : "s");
    printMinute(out, first, false);
    if (line.moons)
        std::fprintf(out, ",\nwith the transits, shadows, eclipses and occultations of the four "
                          "Galilean moons");
    if (line.atGiven)
        std::fprintf(out,
                     ",\nseen from %s, with the Sun %d° or more below the horizon and Jupiter "
                     "%d° or more\nabove it",
                     placeName(line.at).c_str(), -SUN_BELOW, JUPITER_ABOVE);
    std::fprintf(out, ":\n");
    const double elongation = solarElongation(firstDay);
    const long degrees = std::lround(elongation);
    if (elongation < UNOBSERVABLE_ELONGATION && degrees >= UNOBSERVABLE_ELONGATION)
        // Rounded to the limit, the figure would deny the warning that follows it.
        std::fprintf(out, "Jupiter stands %.1f degrees from the Sun",
                     std::fmin(std::round(elongation * 10) / 10, UNOBSERVABLE_ELONGATION - 0.1));
    else
        std::fprintf(out, "Jupiter stands %ld degree%s from the Sun", degrees,
                     degrees == 1 ? "" : "s");
    if (elongation < UNOBSERVABLE_ELONGATION) std::fprintf(out, ": too close to it to be observed");
    std::fprintf(out, ".\n");
    if (line.measuredGiven) printAge(out, line, firstDay);

    int daylight = 0, low = 0;
    for (const Entry &entry : entries) {
        const std::time_t minute = entry.minute;
        Sky sky = {};
        if (line.atGiven) {
            // Judged at the minute shown, so that what is printed can be checked.
            sky = skyAt(planets, minute, line.at);
            if (sky.sunAltitude > SUN_BELOW) {
                daylight++;
                continue;
            }
            if (sky.jupiterAltitude < JUPITER_ABOVE) {
                low++;
                continue;
            }
        }
        printMinute(out, minute, false);
        if (localDiffers(minute)) {
            std::fputs("  ", out);
            printMinute(out, minute, true);
        }
        if (line.moons)
            std::fprintf(out, "  %-*s  %-*s", WHAT_WIDTH, entry.what.c_str(), line.atGiven ? 4 : 0,
                         entry.code);
        if (line.atGiven)
            std::fprintf(out, "  Jupiter %ld° high in the %s", std::lround(sky.jupiterAltitude),
                         compassPoint(sky.jupiterAzimuth));
        std::fputc('\n', out);
    }
    if (line.atGiven)
        printLeftOut(out, line.at, static_cast<int>(entries.size()), daylight, low,
                     line.moons ? "event" : "transit");
    std::fprintf(out,
                 "Each degree of error in the spot's longitude moves these times by about %.2f "
                 "minutes.\nThe spot is well placed for about 50 minutes either side of each.\n",
                 MINUTES_PER_DEGREE);
    if (line.moons)
        std::fprintf(out, "A moon's transit or occultation begins or ends as the limb crosses its "
                          "centre, its\nshadow's as the limb crosses the shadow's centre; an "
                          "eclipse at half light.\n");
    return "";
}
