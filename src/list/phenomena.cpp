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

// The two functions for one moon at one moment, and on which side of Jupiter it is.
struct Seen {
    double fromEarth, fromSun; // outside the limb, in equatorial radii
    bool beyondFromEarth;      // behind Jupiter as the Earth sees it, rather than in front
    bool beyondFromSun;        // behind it as the Sun sees it: towards the shadow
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
    } else {
        const double rayEarly = dot(moonThen, sunward) * LIGHT_DAYS_PER_AU;
        const Vector caster = jupiterAt(planets, jupiterTime + rayEarly) +
                              carried(moonThen, pole, which, rayEarly); // from the Sun
        found.fromSun = outsideLimb(caster - jupiter, unit(caster), pole);
    }
    return found;
}

// The moment in [a, b] at which the chosen function changes sign, by bisection; aInside: whether
// it is negative at a.
double rootBetween(const PlanetTable &planets, int which, double a, double b, bool fromEarth,
                   bool aInside) {
    return bisect(a, b, REFINED_DAYS, [&](double middle) {
        const Seen s = seenAt(planets, which, middle);
        return ((fromEarth ? s.fromEarth : s.fromSun) < 0) == aInside;
    });
}

void addEvent(std::vector<MoonEvent> &events, double day, int which, bool fromEarth,
              const Seen &before) {
    const bool begins = (fromEarth ? before.fromEarth : before.fromSun) >= 0;
    Phenomenon what;
    if (fromEarth)
        what = before.beyondFromEarth ? Phenomenon::OCCULTATION : Phenomenon::TRANSIT;
    else
        what = before.beyondFromSun ? Phenomenon::ECLIPSE : Phenomenon::SHADOW;
    events.push_back({day, which, what, begins});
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
    std::vector<MoonEvent> events;
    for (int which = 0; which < MOON_COUNT; which++) {
        double day = from;
        Seen now = seenAt(planets, which, day);
        while (day < to) {
            const double nearest = std::min(std::fabs(now.fromEarth), std::fabs(now.fromSun));
            const double next = std::min(
                to, day + std::max(nearest / FASTEST_RADII_PER_DAY[which], LEAST_STEP_DAYS));
            const Seen then = seenAt(planets, which, next);
            if ((now.fromEarth < 0) != (then.fromEarth < 0))
                addEvent(events, rootBetween(planets, which, day, next, true, now.fromEarth < 0),
                         which, true, now);
            if ((now.fromSun < 0) != (then.fromSun < 0))
                addEvent(events, rootBetween(planets, which, day, next, false, now.fromSun < 0),
                         which, false, now);
            day = next;
            now = then;
        }
    }
    std::erase_if(events, [&](const MoonEvent &e) { return !visible(planets, e); });
    std::sort(events.begin(), events.end(),
              [](const MoonEvent &a, const MoonEvent &b) { return a.day < b.day; });
    return events;
}
