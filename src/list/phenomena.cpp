// SPDX-License-Identifier: GPL-2.0-or-later
// Each moon is followed through the window by two functions of the moment it is seen at: how far
// the line of sight to its centre passes outside Jupiter's limb, and how far the Sun's ray
// through it does (the moment of half light, for an eclipse), both in equatorial radii, negative
// while the line crosses the disk. Jupiter is the flattened body it is, its pole as the IAU gives
// it; each body is taken where it was when the light seen left it. Neither function can change
// faster than the moon moves across the sky, so the search steps as far as that allows and
// refines each change of sign by bisection.
#include "list/phenomena.h"
#include "ephemeris/roots.h"
#include "ephemeris/timebase.h"
#include "list/meridian.h"
#include "list/moons.h"
#include "list/planets.h"

#include <algorithm>
#include <cmath>

namespace {

// Jupiter's radii (IAU, at one bar), the equatorial in AU.
constexpr double EQUATORIAL_RADIUS_AU = 71492 / KM_PER_AU, POLAR_TO_EQUATORIAL = 66854.0 / 71492;
// The fastest each function can change, in equatorial radii a day: the moon's speed about
// Jupiter, stretched by the flattening, with room for the turning lines of sight.
constexpr double FASTEST_RADII_PER_DAY[MOON_COUNT] = {25, 20, 16, 12};
// The least step, a day's fraction: no event lasts so briefly.
constexpr double LEAST_STEP_DAYS = 1.0 / 1440;
constexpr double REFINED_DAYS = 1e-7; // about 0.01 s
constexpr double EQUATORIAL_RADIUS_KM = 71492;
// The step over which a function's slope is judged, in finding its least value.
constexpr double SLOPE_DAYS = 1e-5; // about a second
// A closest pass is said to the minute, and its depth changes by metres over seconds about it:
// found to within the step its slope is judged over.
constexpr double CLOSEST_DAYS = SLOPE_DAYS;

// Where the line through point (from Jupiter's centre) along direction passes, in equatorial
// radii outside the limb; negative when it crosses the disk. The flattened body is stretched
// along its pole into a sphere, the line with it.
double outsideLimb(Vector point, Vector direction, Vector pole) {
    const double stretch = 1 / POLAR_TO_EQUATORIAL - 1;
    const Vector p = point + (stretch * dot(point, pole)) * pole;
    const Vector d = direction + (stretch * dot(direction, pole)) * pole;
    const Vector closest = p - (dot(p, d) / dot(d, d)) * d;
    return length(closest) / EQUATORIAL_RADIUS_AU - 1;
}

// Where the line through point along direction first meets the surface, or passes nearest to
// it: how squarely that spot faces towards, the cosine of the angle between its normal and that
// way; negative on the hemisphere turned from it. In the stretched sphere of outsideLimb, the
// spot taken back onto the flattened body.
double facing(Vector point, Vector direction, Vector pole, Vector towards) {
    const double stretch = 1 / POLAR_TO_EQUATORIAL - 1;
    const Vector p = point + (stretch * dot(point, pole)) * pole;
    const Vector d = unit(direction + (stretch * dot(direction, pole)) * pole);
    const Vector closest = p - dot(p, d) * d;
    const double miss = EQUATORIAL_RADIUS_AU * EQUATORIAL_RADIUS_AU - dot(closest, closest);
    const Vector met = miss > 0 ? closest - std::sqrt(miss) * d
                                : (EQUATORIAL_RADIUS_AU / length(closest)) * closest;
    const Vector spot = met + ((POLAR_TO_EQUATORIAL - 1) * dot(met, pole)) * pole;
    // The normal of x^2/a^2 + y^2/a^2 + z^2/b^2 = 1: the polar part counts (a/b)^2 over.
    const double squared = 1 / (POLAR_TO_EQUATORIAL * POLAR_TO_EQUATORIAL);
    const Vector normal = spot + ((squared - 1) * dot(spot, pole)) * pole;
    return dot(unit(normal), unit(towards - spot));
}

// The functions for one moon at one moment, and on which side of Jupiter it is: the lines of
// sight from the Earth and from the Sun.
struct Lines {
    double fromEarth, fromSun; // outside the limb, in equatorial radii
    // Negative while the moon's shadow falls on the part of the disk both sunlit and turned to
    // the Earth, the part on which it can be seen: the Sun's ray through the moon meets the
    // disk, where the Earth sees it.
    double shadowSeen;
    bool beyondFromEarth; // behind Jupiter as the Earth sees it, rather than in front
    bool beyondFromSun;   // behind it as the Sun sees it: towards the shadow
};

Vector jupiterAt(const PlanetTable &planets, double tt) {
    return planetsAt(planets, tt).jupiter;
}

Lines linesAt(const PlanetTable &planets, int which, double day) {
    const Sighting seen = sightJupiter(planets, terrestrialDays(day));
    const Vector earth = seen.earth, jupiter = seen.jupiter;
    const double jupiterTime = seen.emitted;
    const Vector pole = jupiterPole(jupiterTime);
    const Vector moonThen = moonPlace(which, jupiterTime);
    Lines found;

    // The moon's light left it earlier than Jupiter's centre's when it is farther away.
    const double moonLate = -dot(moonThen, unit(jupiter - earth)) * LIGHT_DAYS_PER_AU;
    const Vector moon = jupiterAt(planets, jupiterTime + moonLate) +
                        carried(moonThen, pole, which, moonLate); // from the Sun
    const Vector towardsMoon = unit(moon - earth);
    found.fromEarth = outsideLimb(moon - jupiter, towardsMoon, pole);
    found.beyondFromEarth = dot(moon - jupiter, towardsMoon) > 0;

    // The Sun's ray through the moon. Beyond Jupiter, the moon seen now is in the shadow that
    // Jupiter cast as the ray passed it, a moment before; before Jupiter, the moon's shadow on
    // the disk seen now was cast by the moon a moment earlier.
    const Vector sunward = unit(jupiter);
    found.beyondFromSun = dot(moonThen, sunward) > 0;
    if (found.beyondFromSun) {
        const double rayLate = dot(moon - jupiter, sunward) * LIGHT_DAYS_PER_AU;
        const Vector caster = jupiterAt(planets, jupiterTime + moonLate - rayLate);
        found.fromSun = outsideLimb(moon - caster, unit(moon), pole);
        found.shadowSeen = 1; // no shadow on the disk from beyond it
    } else {
        const double rayEarly = dot(moonThen, sunward) * LIGHT_DAYS_PER_AU;
        const Vector caster = jupiterAt(planets, jupiterTime + rayEarly) +
                              carried(moonThen, pole, which, rayEarly); // from the Sun
        found.fromSun = outsideLimb(caster - jupiter, unit(caster), pole);
        found.shadowSeen =
            std::max(found.fromSun, -facing(caster - jupiter, unit(caster), pole, earth - jupiter));
    }
    return found;
}

// What the search has found of one moon: its spans, each open one's place among them by its
// phenomenon, and the shallow insides of grazing events, kept to mark them.
struct Found {
    std::vector<Span> &spans;
    int open[4] = {-1, -1, -1, -1};
    std::vector<Span> insides;
};

// A least value of the function at now, between before at a and then at b: found where its
// slope turns, by bisection. A pass outside by less than the moon's radius is a graze at its
// closest; one inside by less, the inside of a grazing event.
void addClosest(Found &found, const PlanetTable &planets, int which, double Lines::*function,
                What what, double a, const Lines &before, const Lines &now, double b,
                const Lines &then) {
    if (!(before.*function > now.*function && now.*function <= then.*function)) return;
    const auto at = [&](double day) { return linesAt(planets, which, day).*function; };
    const double day =
        bisect(a, b, CLOSEST_DAYS, [&](double t) { return at(t + SLOPE_DAYS) < at(t); });
    const double missKm = at(day) * EQUATORIAL_RADIUS_KM;
    if (std::fabs(missKm) >= MOON_RADIUS_KM[which]) return;
    Span graze = {what, 1u << which, {day, 0}, {day, 0}};
    graze.closest = missKm >= 0;
    graze.missKm = missKm;
    (missKm >= 0 ? found.spans : found.insides).push_back(graze);
}

// Whether an edge of the span is seen from nowhere: an eclipse's while the moon is behind the
// disk, an occultation's while it is in the shadow.
bool hiddenAt(const PlanetTable &planets, What what, int which, double day) {
    if (what != What::ECLIPSE && what != What::OCCULTATION) return false;
    const Lines s = linesAt(planets, which, day);
    if (what == What::ECLIPSE) return s.fromEarth < 0 && s.beyondFromEarth;
    return s.fromSun < 0 && s.beyondFromSun;
}

// Where the function changes sign between now at a and then at b: a span begins, or the open
// one ends; an end whose beginning came before the search is not a span.
void addEdge(Found &found, const PlanetTable &planets, int which, double Lines::*function,
             What what, double a, const Lines &now, double b, const Lines &then) {
    const bool inside = now.*function < 0;
    if (inside == (then.*function < 0)) return;
    const double day = bisect(a, b, REFINED_DAYS, [&](double middle) {
        return (linesAt(planets, which, middle).*function < 0) == inside;
    });
    const Edge edge = {day, 0, hiddenAt(planets, what, which, day)};
    int &open = found.open[static_cast<int>(what)];
    if (!inside) {
        open = static_cast<int>(found.spans.size());
        found.spans.push_back({what, 1u << which, edge, edge});
    } else if (open >= 0) {
        found.spans[open].ends = edge;
        open = -1;
    }
}

} // namespace

JupiterHides jupiterHides(const PlanetTable &planets, int moon, double day) {
    const Lines s = linesAt(planets, moon, day);
    return {s.fromEarth < 0, s.fromSun < 0 && s.beyondFromSun};
}

std::vector<Span> findMoonSpans(const PlanetTable &planets, double from, double to) {
    std::vector<Span> spans;
    for (int which = 0; which < MOON_COUNT; which++) {
        Found found = {spans, {-1, -1, -1, -1}, {}};
        const std::size_t first = spans.size();
        double day = from, earlier = from;
        Lines now = linesAt(planets, which, day), before = now;
        while (day < to) {
            const double nearest = std::min(
                {std::fabs(now.fromEarth), std::fabs(now.fromSun), std::fabs(now.shadowSeen)});
            const double next = std::min(
                to, day + std::max(nearest / FASTEST_RADII_PER_DAY[which], LEAST_STEP_DAYS));
            const Lines then = linesAt(planets, which, next);
            const What inFront = now.beyondFromEarth ? What::OCCULTATION : What::TRANSIT;
            addEdge(found, planets, which, &Lines::fromEarth, inFront, day, now, next, then);
            // An eclipse at half light; a shadow where it can be seen on the disk.
            if (now.beyondFromSun)
                addEdge(found, planets, which, &Lines::fromSun, What::ECLIPSE, day, now, next,
                        then);
            addEdge(found, planets, which, &Lines::shadowSeen, What::SHADOW, day, now, next, then);
            addClosest(found, planets, which, &Lines::fromEarth, inFront, earlier, before, now,
                       next, then);
            // A shadow or an eclipse grazes as the Sun's ray through the moon passes the limb.
            addClosest(found, planets, which, &Lines::fromSun,
                       now.beyondFromSun ? What::ECLIPSE : What::SHADOW, earlier, before, now, next,
                       then);
            earlier = day;
            before = now;
            day = next;
            now = then;
        }
        // What is still under way as the search ends has no end to span to.
        for (int open : found.open)
            if (open >= 0) spans[open].ends.day = -1;
        std::erase_if(spans, [](const Span &s) { return s.ends.day < 0; });
        // A grazing event: the span about each shallow inside.
        for (const Span &g : found.insides)
            for (std::size_t i = first; i < spans.size(); i++) {
                Span &s = spans[i];
                if (s.what == g.what && !s.closest && s.begins.day < g.begins.day &&
                    g.begins.day < s.ends.day) {
                    s.grazing = true;
                    s.missKm = g.missKm;
                }
            }
    }
    // A span seen from nowhere, at neither edge, is no event.
    std::erase_if(spans, [](const Span &s) { return s.begins.hidden && s.ends.hidden; });
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.begins.day < b.begins.day; });
    return spans;
}
