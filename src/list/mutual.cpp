// SPDX-License-Identifier: GPL-2.0-or-later
// Each pair of moons is followed through the window by one function of the moment for each kind
// of event: how far apart the edges of the two disks stand, in kilometres, negative while they
// overlap. For an occultation the disks are the moons' as the Earth sees them, the nearer's
// scaled to the farther's distance; for an eclipse, the farther moon's from the Sun and the
// umbra of the nearer's shadow where it passes, the Sun's disk finite. Each moon is taken where
// it was when the light seen left it, and the shadow's caster where it stood as that sunlight
// passed it. The function cannot fall faster than two moons close on each other, nor bend down
// faster than they turn about Jupiter, so the search steps as far as that allows and refines
// each change of sign by bisection, as the moons' other events are found.
#include "list/mutual.h"
#include "ephemeris/roots.h"
#include "ephemeris/timebase.h"
#include "list/meridian.h"
#include "list/moons.h"
#include "list/phenomena.h"
#include "list/planets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double SUN_RADIUS_KM = 695700; // IAU, nominal
// Beyond this height of both the Earth (for occultations) and the Sun (for eclipses) above the
// plane of Jupiter's equator, seen from Jupiter, the moons' orbits, tilted a few tenths of a
// degree to it, pass too far apart for one to cover another: the search over 2024-2029 finds
// none beyond 1.6 degrees. Outside a season nothing is searched.
constexpr double SEASON_DEGREES = 2.0;
constexpr double SEASON_STEP_DAYS = 28;    // the look every four weeks that finds a season
constexpr double SEASON_REACH_DAYS = 2000; // longer than any season
constexpr double SEASON_EDGE_DAYS = 1e-6;
// Each moon's speed about Jupiter, km a second: two close on each other no faster than their sum,
// with a tenth for the turning lines of sight.
constexpr double MOON_SPEED_KM_S[MOON_COUNT] = {17.34, 13.74, 10.88, 8.21};
constexpr double CLOSING_ROOM = 1.1;
// And their acceleration towards Jupiter, v²/a, km a second squared: the distance between two
// moons, or its projection, bends towards closing no faster than their sum, with half again for
// room.
constexpr double MOON_ACCELERATION_KM_S2[MOON_COUNT] = {7.13e-4, 2.81e-4, 1.106e-4, 3.58e-5};
constexpr double BENDING_ROOM = 1.5;
constexpr double LEAST_STEP_DAYS = 1.0 / 86400; // no graze of the umbra is briefer
constexpr double REFINED_DAYS = 1e-6;           // about 0.1 s
constexpr double SLOPE_DAYS = 1e-5;             // about a second: the greatest, flat, to that
constexpr double LOOK_DAYS = 5.0 / 1440;        // an event's gap changes its course no faster
// The covered moon's disk, sampled in rings of equal area and sectors, for the light an eclipse
// takes from it.
constexpr int RINGS = 16, SECTORS = 32;

// Two moons' disks at a moment, in km, as an event sees them.
struct Disks {
    int front, back;         // the moon in front or casting the shadow, and the other
    double apart;            // their centres, in the plane of the back one
    double cover, covered;   // the front's radius there (the umbra's, negative past its tip), the
                             // back one's
    double behind, sunAfter; // eclipses: from the caster to the covered moon along the Sun's ray,
                             // and from the Sun to the caster
};

// The amount by which the disks stand apart: negative while they overlap.
double gap(const Disks &d) {
    return d.apart - (std::fabs(d.cover) + d.covered);
}
// The amount by which one disk stands out of the other: negative while one is wholly within.
double inner(const Disks &d) {
    return d.apart - std::fabs(std::fabs(d.cover) - d.covered);
}

// The area two circles of radii a and b share, their centres d apart.
double overlapArea(double a, double b, double d) {
    if (d >= a + b) return 0;
    if (d <= std::fabs(a - b)) return std::numbers::pi * std::min(a, b) * std::min(a, b);
    const double x = (d * d + a * a - b * b) / (2 * d * a),
                 y = (d * d + b * b - a * a) / (2 * d * b);
    return a * a * std::acos(x) + b * b * std::acos(y) -
           0.5 * std::sqrt((-d + a + b) * (d + a - b) * (d - a + b) * (d + a + b));
}

// A moon where it was when the light the Earth sees at the sighting left it, from the Sun's
// centre in AU, and when that was; its place about Jupiter as the light from Jupiter's centre
// left, to carry it from.
struct Placed {
    Vector at;
    double tt;
    Vector then;
};
Placed moonSeen(const PlanetTable &planets, const Sighting &seen, Vector pole, int moon) {
    const Vector then = moonPlace(moon, seen.emitted);
    const double late = -dot(then, unit(seen.jupiter - seen.earth)) * LIGHT_DAYS_PER_AU;
    return {planetsAt(planets, seen.emitted + late).jupiter + carried(then, pole, moon, late),
            seen.emitted + late, then};
}

Disks disksAt(const PlanetTable &planets, What kind, int one, int other, double day) {
    const Sighting seen = sightJupiter(planets, terrestrialDays(day));
    const Vector pole = jupiterPole(seen.emitted);
    Placed p = moonSeen(planets, seen, pole, one), q = moonSeen(planets, seen, pole, other);
    if (kind == What::MUTUAL_OCCULTATION) {
        Vector a = p.at - seen.earth, b = q.at - seen.earth;
        Disks d = {one, other, 0, 0, 0, 0, 0};
        if (length(a) > length(b)) {
            std::swap(a, b);
            std::swap(d.front, d.back);
        }
        const double far = length(b) * KM_PER_AU;
        d.apart = std::atan2(length(cross(a, b)), dot(a, b)) * far;
        d.cover = MOON_RADIUS_KM[d.front] * length(b) / length(a);
        d.covered = MOON_RADIUS_KM[d.back];
        return d;
    }
    // The nearer the Sun casts the shadow.
    Disks d = {one, other, 0, 0, 0, 0, 0};
    if (length(p.at) > length(q.at)) {
        std::swap(p, q);
        std::swap(d.front, d.back);
    }
    // The sunlight on the covered moon as the Earth sees it passed the caster a moment before.
    const auto casterAt = [&](double tt) {
        return planetsAt(planets, tt).jupiter + carried(p.then, pole, d.front, tt - seen.emitted);
    };
    Vector caster = casterAt(q.tt);
    caster = casterAt(q.tt - dot(q.at - caster, unit(caster)) * LIGHT_DAYS_PER_AU);
    const Vector ray = unit(caster), past = q.at - caster;
    const double behind = dot(past, ray);
    d.apart = length(past - behind * ray) * KM_PER_AU;
    d.behind = behind * KM_PER_AU;
    d.sunAfter = length(caster) * KM_PER_AU;
    const double radius = MOON_RADIUS_KM[d.front];
    d.cover = radius - d.behind * (SUN_RADIUS_KM - radius) / d.sunAfter;
    d.covered = MOON_RADIUS_KM[d.back];
    return d;
}

// The share of the covered moon's light lost: the part of its disk hidden, or for an eclipse the
// mean over its disk of the part of the Sun's disk the caster hides, both disks evenly bright.
double dropOf(What kind, const Disks &d) {
    const double covered = d.covered;
    if (kind == What::MUTUAL_OCCULTATION)
        return overlapArea(d.cover, covered, d.apart) / (std::numbers::pi * covered * covered);
    // Seen from a point of the covered moon, scaled to the caster's distance: the Sun's disk
    // and the caster's, their centres apart by the point's distance from the shadow's axis
    // shrunk by the Sun's farther distance.
    const double sun = SUN_RADIUS_KM * d.behind / (d.sunAfter + d.behind);
    const double radius = MOON_RADIUS_KM[d.front], shrink = d.sunAfter / (d.sunAfter + d.behind);
    double lost = 0;
    for (int ring = 0; ring < RINGS; ring++)
        for (int sector = 0; sector < SECTORS; sector++) {
            const double r = covered * std::sqrt((ring + 0.5) / RINGS),
                         angle = 2 * std::numbers::pi * (sector + 0.5) / SECTORS;
            const double axis = std::hypot(d.apart + r * std::cos(angle), r * std::sin(angle));
            lost += overlapArea(sun, radius, axis * shrink);
        }
    return lost / (RINGS * SECTORS * std::numbers::pi * sun * sun);
}

// Whether Jupiter hides the event at day: the covered moon behind the disk, on it or in its
// shadow; the one in front on or behind the disk, or the caster in the shadow.
bool hiddenAt(const PlanetTable &planets, What kind, const Disks &d, double day) {
    const JupiterHides back = jupiterHides(planets, d.back, day),
                       front = jupiterHides(planets, d.front, day);
    return back.disk || back.shadow ||
           (kind == What::MUTUAL_OCCULTATION ? front.disk : front.shadow);
}

// The event between its first and last contacts, with its greatest; none when it is too slight to
// be seen or Jupiter hides its greatest.
void addEvent(const PlanetTable &planets, What kind, int one, int other, double begins, double ends,
              std::vector<Span> &spans) {
    const auto at = [&](double day) { return disksAt(planets, kind, one, other, day); };
    // A slow event, two moons moving nearly together for hours, may close in twice: the gap is
    // looked at every few minutes across it, and the least it has refined where its slope turns.
    const int looks = static_cast<int>(std::ceil((ends - begins) / LOOK_DAYS));
    double least = begins, leastGap = gap(at(begins));
    for (int i = 1; i <= looks; i++) {
        const double t = begins + (ends - begins) * i / looks, g = gap(at(t));
        if (g < leastGap) {
            least = t;
            leastGap = g;
        }
    }
    const double reach = (ends - begins) / looks;
    const double greatest =
        bisect(std::max(begins, least - reach), std::min(ends, least + reach), SLOPE_DAYS,
               [&](double t) { return gap(at(t + SLOPE_DAYS)) < gap(at(t)); });
    const Disks d = at(greatest);
    Mutual m = {d.front, d.back, {greatest, 0, hiddenAt(planets, kind, d, greatest)},
                0,       0,      Cover::PARTIAL,
                {},      {}};
    m.drop = dropOf(kind, d);
    if (m.drop < LEAST_MUTUAL_DROP || m.greatest.hidden) return;
    m.magnitude = std::clamp(-gap(d) / (2 * d.covered), 0.0, 1.0);
    if (inner(d) < 0) {
        m.cover = std::fabs(d.cover) > d.covered ? Cover::TOTAL : Cover::ANNULAR;
        const double from =
            bisect(begins, greatest, REFINED_DAYS, [&](double t) { return inner(at(t)) >= 0; });
        const double to =
            bisect(greatest, ends, REFINED_DAYS, [&](double t) { return inner(at(t)) < 0; });
        m.fullFrom = {from, 0};
        m.fullTo = {to, 0};
    }
    Span s = {kind,
              (1u << one) | (1u << other),
              {begins, 0, hiddenAt(planets, kind, d, begins)},
              {ends, 0, hiddenAt(planets, kind, d, ends)}};
    s.mutual = m;
    spans.push_back(s);
}

// The events of one kind between two moons.
void searchPair(const PlanetTable &planets, What kind, int one, int other, double from, double to,
                std::vector<Span> &spans) {
    const auto gapAt = [&](double day) { return gap(disksAt(planets, kind, one, other, day)); };
    const double closing =
        (MOON_SPEED_KM_S[one] + MOON_SPEED_KM_S[other]) * CLOSING_ROOM * SECONDS_PER_DAY;
    const double bending = (MOON_ACCELERATION_KM_S2[one] + MOON_ACCELERATION_KM_S2[other]) *
                           BENDING_ROOM * SECONDS_PER_DAY * SECONDS_PER_DAY;
    // The least the gap's slope can be now: at first the fastest closing, then what the last
    // step's mean slope allows.
    double slope = -closing;
    double day = from, now = gapAt(day), began = -1;
    while (day < to) {
        // Apart, the gap cannot close sooner than at its least slope, bending at the most.
        double step = std::fabs(now) / closing;
        if (now > 0)
            step = std::max(step, (slope + std::sqrt(slope * slope + 2 * bending * now)) / bending);
        const double next = std::min(to, day + std::max(step, LEAST_STEP_DAYS));
        const double then = gapAt(next);
        slope = std::max(-closing, (then - now) / (next - day) - bending * (next - day) / 2);
        if ((now < 0) != (then < 0)) {
            const bool inside = now < 0;
            const double edge =
                bisect(day, next, REFINED_DAYS, [&](double t) { return (gapAt(t) < 0) == inside; });
            if (!inside)
                began = edge;
            else if (began >= 0)
                addEvent(planets, kind, one, other, began, edge, spans);
        }
        day = next;
        now = then;
    }
}

// How far the Earth and the Sun stand from the plane of Jupiter's equator, seen from Jupiter,
// the lesser of the two, in degrees.
double nearerToPlane(const Planets &p, double tt) {
    const Vector pole = jupiterPole(tt);
    const double earth = std::asin(dot(pole, unit(p.earth - p.jupiter))),
                 sun = std::asin(-dot(pole, unit(p.jupiter)));
    return std::min(std::fabs(earth), std::fabs(sun)) * 180 / std::numbers::pi;
}

bool inSeasonNow(double day) {
    const double tt = terrestrialDays(day);
    return nearerToPlane(planetsNow(tt), tt) < SEASON_DEGREES;
}

// The last day of the season walking from a day in it by step, found to the day.
double seasonEnd(double day, double step) {
    double reach = 0;
    while (reach < SEASON_REACH_DAYS && inSeasonNow(day + step)) {
        day += step;
        reach += std::fabs(step);
    }
    // Found finely enough that every window within the season names the same day.
    const bool forward = step > 0;
    return std::floor(bisect(std::min(day, day + step), std::max(day, day + step), SEASON_EDGE_DAYS,
                             [&](double t) { return inSeasonNow(t) == forward; }));
}

} // namespace

bool seasonOf(const PlanetTable &planets, double from, double to, Season &season) {
    for (double day = from;; day = std::min(to, day + SEASON_STEP_DAYS)) {
        const double tt = terrestrialDays(day);
        if (nearerToPlane(planetsAt(planets, tt), tt) < SEASON_DEGREES) {
            season = {seasonEnd(day, -SEASON_STEP_DAYS), seasonEnd(day, SEASON_STEP_DAYS)};
            return true;
        }
        if (day >= to) return false;
    }
}

std::vector<Span> findMutualSpans(const PlanetTable &planets, double from, double to) {
    std::vector<Span> spans;
    for (What kind : {What::MUTUAL_OCCULTATION, What::MUTUAL_ECLIPSE})
        for (int one = 0; one < MOON_COUNT; one++)
            for (int other = one + 1; other < MOON_COUNT; other++)
                searchPair(planets, kind, one, other, from, to, spans);
    std::sort(spans.begin(), spans.end(),
              [](const Span &a, const Span &b) { return a.begins.day < b.begins.day; });
    return spans;
}
