// SPDX-License-Identifier: GPL-2.0-or-later
// The sky is looked at every few minutes and each change found to the minute, as the lines are
// judged: a view opens at the first minute the rule is met and closes at the first it is not.
#include "list/nights.h"
#include "ephemeris/roots.h"
#include "ephemeris/timebase.h"
#include "list/zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The sky is looked at this often at least: far shorter than any night.
constexpr double VIEW_STEP_SECONDS = 600;
// And no altitude, the Sun's or Jupiter's, changes faster than the sky turns, a quarter of a
// degree a minute: where both stand further from their limits, the next look waits that long.
constexpr double SECONDS_PER_DEGREE_OF_TURN = 200;
// Jupiter's highest in a view is found to within this, far less than the degree it is said to.
constexpr double HIGHEST_WITHIN_SECONDS = 30;
constexpr std::time_t SECONDS_PER_NIGHT = 86400;
constexpr double SECONDS_PER_DEGREE_OF_LONGITUDE = 240;

Seen seenFrom(const PlanetTable &planets, std::time_t t, const ListRequest &request) {
    return seenIn(skyAt(planets, t, request.at), request.limits);
}

// The mean solar clock at the place.
std::tm placeClock(std::time_t t, const Place &place) {
    const std::time_t shifted =
        t +
        static_cast<std::time_t>(std::lround(place.longitude * SECONDS_PER_DEGREE_OF_LONGITUDE));
    std::tm when = {};
    gmtime_r(&shifted, &when);
    return when;
}

} // namespace

std::vector<View> viewsOf(const PlanetTable &planets, const ListRequest &request, std::time_t end) {
    const std::time_t first = request.first;
    if (!request.atGiven) return {{first, end, true, true, Seen::SEEN, Seen::SEEN}};
    std::vector<View> views;
    const std::time_t last = end - 60;
    // The first whole minute on the other side of a change between t and next.
    const auto changeBetween = [&](std::time_t t, std::time_t next, Seen was) {
        const auto same = [&](std::time_t s) {
            return (seenFrom(planets, s, request) == Seen::SEEN) == (was == Seen::SEEN);
        };
        const double found = bisect(static_cast<double>(t), static_cast<double>(next), 1,
                                    [&](double s) { return same(static_cast<std::time_t>(s)); });
        std::time_t minute = (static_cast<std::time_t>(found) + 59) / 60 * 60;
        while (minute < next && same(minute)) minute += 60;
        return minute;
    };
    Sky sky = skyAt(planets, first, request.at);
    Seen was = seenIn(sky, request.limits);
    if (was == Seen::SEEN) views.push_back({first, end, true, true, Seen::SEEN, Seen::SEEN});
    for (std::time_t t = first; t < last;) {
        const double margin =
            std::min(std::fabs(sky.sunAltitude + request.limits.sunBelow),
                     std::fabs(sky.jupiterAltitude - request.limits.jupiterAbove));
        const std::time_t next =
            std::min(last, t + static_cast<std::time_t>(std::max(
                                   VIEW_STEP_SECONDS, margin * SECONDS_PER_DEGREE_OF_TURN)));
        sky = skyAt(planets, next, request.at);
        const Seen is = seenIn(sky, request.limits);
        if ((is == Seen::SEEN) != (was == Seen::SEEN)) {
            const std::time_t change = changeBetween(t, next, was);
            if (is == Seen::SEEN) {
                views.push_back({change, end, false, true, seenFrom(planets, change - 60, request),
                                 Seen::SEEN});
            } else {
                views.back().close = change;
                views.back().closeAfter = false;
                views.back().after = seenFrom(planets, change, request);
            }
        }
        was = is;
        t = next;
    }
    return views;
}

std::string openWords(const View &v, const Limits &limits) {
    if (v.before == Seen::IN_DAYLIGHT) return "twilight ends";
    return "Jupiter rises above " + std::to_string(limits.jupiterAbove) + "°";
}

std::string closeWords(const View &v, const Limits &limits) {
    if (v.after == Seen::IN_DAYLIGHT) return "twilight begins";
    return "Jupiter sinks below " + std::to_string(limits.jupiterAbove) + "°";
}

std::time_t nightOf(std::time_t t, const Place &place) {
    const std::tm clock = placeClock(t, place);
    const std::time_t sinceNoon =
        ((clock.tm_hour - 12) * 3600 + clock.tm_min * 60 + clock.tm_sec + SECONDS_PER_NIGHT) %
        SECONDS_PER_NIGHT;
    return t - sinceNoon;
}

std::string nightFrame(std::time_t night, const std::vector<View> &views,
                       const PlanetTable &planets, const ListRequest &request, bool local) {
    const std::time_t morning = night + SECONDS_PER_NIGHT;
    char evening[32], dawn[32];
    const std::tm a = placeClock(night, request.at), b = placeClock(morning, request.at);
    std::strftime(evening, sizeof evening, a.tm_mon == b.tm_mon ? "%a %d" : "%a %d %b", &a);
    std::strftime(dawn, sizeof dawn, "%a %d %b", &b);
    // Days without their leading zero, as they are written.
    const auto day = [](std::string text) {
        if (text.size() > 4 && text[4] == '0') text.erase(4, 1);
        return text;
    };
    std::string frame = "Night of " + day(evening) + "/" + day(dawn) + "\nJupiter in view ";
    double highest = -90;
    bool any = false;
    for (const View &v : views) {
        const std::time_t from = std::max(v.open, night), to = std::min(v.close, morning);
        if (from >= to) continue;
        if (any) frame += " and ";
        any = true;
        // A view cut by the window is said from or until the window's edge.
        if (v.openBefore && v.open >= night)
            frame += "until " + minuteWords(to, local, to);
        else if (v.closeAfter && v.close <= morning)
            frame += "from " + minuteWords(from, local, from);
        else
            frame += spanWords(from, to, local);
        // Jupiter culminates once a day: where its altitude stops rising, or at an end.
        const auto altitude = [&](double t) {
            return skyAt(planets, static_cast<std::time_t>(t), request.at).jupiterAltitude;
        };
        const double top =
            bisect(static_cast<double>(from), static_cast<double>(to), HIGHEST_WITHIN_SECONDS,
                   [&](double t) { return altitude(t + HIGHEST_WITHIN_SECONDS) > altitude(t); });
        highest = std::max({highest, altitude(static_cast<double>(from)), altitude(top),
                            altitude(static_cast<double>(to))});
    }
    char height[32];
    std::snprintf(height, sizeof height, ", highest %ld°", std::lround(highest));
    return frame + height;
}
