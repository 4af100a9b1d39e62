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
#include "list/meridian.h"
#include "list/moons.h"
#include "list/planets.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double KM_PER_AU = 149597870.7;
// Jupiter's radii (IAU, at one bar), the equatorial in AU.
constexpr double EQUATORIAL_RADIUS_AU = 71492 / KM_PER_AU, POLAR_TO_EQUATORIAL = 66854.0 / 71492;
// The fastest each function can change, in equatorial radii a day: the moon's speed about
// Jupiter, stretched by the flattening, with room for the turning lines of sight.
constexpr double FASTEST_RADII_PER_DAY[MOON_COUNT] = {25, 20, 16, 12};
// The least step, a day's fraction: no event lasts so briefly.
constexpr double LEAST_STEP_DAYS = 1.0 / 1440;
constexpr double REFINED_DAYS = 1e-7; // about 0.01 s
constexpr double EQUATORIAL_RADIUS_KM = 71492;
// The moons' radii (IAU), the most by which a pass can miss and still graze.
constexpr double MOON_RADIUS_KM[MOON_COUNT] = {1821.6, 1560.8, 2631.2, 2410.3};
// The step over which a function's slope is judged, in finding its least value.
constexpr double SLOPE_DAYS = 1e-5; // about a second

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

// The functions for one moon at one moment, and on which side of Jupiter it is.
struct Seen {
    double fromEarth, fromSun; // outside the limb, in equatorial radii
    // Negative while the moon's shadow falls on the part of the disk both sunlit and turned to
    // the Earth, the part on which it can be seen: the Sun's ray through the moon meets the
    // disk, where the Earth sees it.
    double shadowSeen;
    bool beyondFromEarth; // behind Jupiter as the Earth sees it, rather than in front
    bool beyondFromSun;   // behind it as the Sun sees it: towards the shadow
};

// The moon a little later or earlier than when its place was computed, over the few seconds that
// the light from it and from Jupiter's centre differ by: a turn about the pole at its mean motion.
Vector carried(Vector moon, Vector pole, int which, double days) {
    return moon + (meanMotion(which) * days) * cross(pole, moon);
}

Vector jupiterAt(const PlanetTable &planets, double tt) {
    return planetsAt(planets, tt).jupiter;
}

Seen seenAt(const PlanetTable &planets, int which, double day) {
    const Sighting seen = sightJupiter(planets, terrestrialDays(day));
    const Vector earth = seen.earth, jupiter = seen.jupiter;
    const double jupiterTime = seen.emitted;
    const Vector pole = jupiterPole(jupiterTime);
    const Vector moonThen = moonPlace(which, jupiterTime);
    Seen found;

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

// A least value of the function at now, between before at a and then at b: found where its
// slope turns, by bisection. A pass outside by less than the moon's radius is a graze at its
// closest; one inside by less, the inside of a grazing event, kept to mark it.
void addClosest(std::vector<MoonEvent> &events, std::vector<MoonEvent> &grazing,
                const PlanetTable &planets, int which, double Seen::*function, Phenomenon what,
                double a, const Seen &before, const Seen &now, double b, const Seen &then) {
    if (!(before.*function > now.*function && now.*function <= then.*function)) return;
    const auto at = [&](double day) { return seenAt(planets, which, day).*function; };
    const double day =
        bisect(a, b, REFINED_DAYS, [&](double t) { return at(t + SLOPE_DAYS) < at(t); });
    const double missKm = at(day) * EQUATORIAL_RADIUS_KM;
    if (std::fabs(missKm) >= MOON_RADIUS_KM[which]) return;
    (missKm >= 0 ? events : grazing)
        .push_back({day, which, what, false, missKm >= 0, missKm < 0, missKm});
}

// Where the function changes sign between now at a and then at b: the event, the moment found
// by bisection.
void addEvent(std::vector<MoonEvent> &events, const PlanetTable &planets, int which,
              double Seen::*function, Phenomenon what, double a, const Seen &now, double b,
              const Seen &then) {
    const bool inside = now.*function < 0;
    if (inside == (then.*function < 0)) return;
    const double day = bisect(a, b, REFINED_DAYS, [&](double middle) {
        return (seenAt(planets, which, middle).*function < 0) == inside;
    });
    events.push_back({day, which, what, !inside});
}

// Whether the event can be seen: an eclipse not behind the disk, an occultation not in the
// shadow.
bool visible(const PlanetTable &planets, const MoonEvent &e) {
    if (e.what != Phenomenon::ECLIPSE && e.what != Phenomenon::OCCULTATION) return true;
    const Seen s = seenAt(planets, e.moon, e.day);
    if (e.what == Phenomenon::ECLIPSE) return !(s.fromEarth < 0 && s.beyondFromEarth);
    return !(s.fromSun < 0 && s.beyondFromSun);
}

} // namespace

std::vector<MoonEvent> findMoonEvents(const PlanetTable &planets, double from, double to) {
    std::vector<MoonEvent> events, grazing;
    for (int which = 0; which < MOON_COUNT; which++) {
        double day = from, earlier = from;
        Seen now = seenAt(planets, which, day), before = now;
        while (day < to) {
            const double nearest = std::min(
                {std::fabs(now.fromEarth), std::fabs(now.fromSun), std::fabs(now.shadowSeen)});
            const double next = std::min(
                to, day + std::max(nearest / FASTEST_RADII_PER_DAY[which], LEAST_STEP_DAYS));
            const Seen then = seenAt(planets, which, next);
            addEvent(events, planets, which, &Seen::fromEarth,
                     now.beyondFromEarth ? Phenomenon::OCCULTATION : Phenomenon::TRANSIT, day, now,
                     next, then);
            // An eclipse at half light; a shadow where it can be seen on the disk.
            if (now.beyondFromSun)
                addEvent(events, planets, which, &Seen::fromSun, Phenomenon::ECLIPSE, day, now,
                         next, then);
            addEvent(events, planets, which, &Seen::shadowSeen, Phenomenon::SHADOW, day, now, next,
                     then);
            addClosest(events, grazing, planets, which, &Seen::fromEarth,
                       now.beyondFromEarth ? Phenomenon::OCCULTATION : Phenomenon::TRANSIT, earlier,
                       before, now, next, then);
            // A shadow or an eclipse grazes as the Sun's ray through the moon passes the limb.
            addClosest(events, grazing, planets, which, &Seen::fromSun,
                       now.beyondFromSun ? Phenomenon::ECLIPSE : Phenomenon::SHADOW, earlier,
                       before, now, next, then);
            earlier = day;
            before = now;
            day = next;
            now = then;
        }
    }
    std::sort(events.begin(), events.end(),
              [](const MoonEvent &a, const MoonEvent &b) { return a.day < b.day; });
    // A grazing event: the beginning just before each shallow inside, and the end just after.
    for (const MoonEvent &g : grazing) {
        MoonEvent *begins = nullptr, *ends = nullptr;
        for (MoonEvent &e : events) {
            if (e.moon != g.moon || e.what != g.what || e.closest ||
                std::fabs(e.day - g.day) >= 0.5)
                continue;
            if (e.begins && e.day < g.day) begins = &e;
            if (!e.begins && e.day > g.day && !ends) ends = &e;
        }
        for (MoonEvent *e : {begins, ends})
            if (e) {
                e->grazing = true;
                e->missKm = g.missKm;
            }
    }
    std::erase_if(events, [&](const MoonEvent &e) { return !visible(planets, e); });
    return events;
}
