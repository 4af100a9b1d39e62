// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/planets.h"
#include "ephemeris/timebase.h"

#include <libnova/earth.h>
#include <libnova/jupiter.h>

#include <cmath>

namespace {

// The obliquity of the ecliptic at J2000 (IAU 1976).
constexpr double OBLIQUITY_J2000_RADIANS = 23.4392911 * RADIANS_PER_DEGREE;

// Turns libnova's heliocentric place (degrees and AU) into Cartesian coordinates, then rotates it
// about the x axis by the obliquity to carry it from the ecliptic onto the equator.
Vector onEquator(const ln_helio_posn &p) {
    const double l = p.L * RADIANS_PER_DEGREE, b = p.B * RADIANS_PER_DEGREE;
    const double x = p.R * std::cos(b) * std::cos(l), y = p.R * std::cos(b) * std::sin(l),
                 z = p.R * std::sin(b);
    const double c = std::cos(OBLIQUITY_J2000_RADIANS), s = std::sin(OBLIQUITY_J2000_RADIANS);
    return {x, y * c - z * s, y * s + z * c};
}

} // namespace

Planets planetsNow(double tt) {
    ln_helio_posn earth, jupiter;
    ln_get_earth_helio_coords(tt + J2000_JULIAN_DAY, &earth);
    ln_get_jupiter_helio_coords(tt + J2000_JULIAN_DAY, &jupiter);
    return {onEquator(earth), onEquator(jupiter)};
}

PlanetTable tabulatePlanets(double firstTt, double lastTt) {
    PlanetTable table;
    // Starts one row before floor(firstTt) and runs past lastTt + 2, so that the four rows
    // planetsAt reads exist for any moment in range; for example, a firstTt of 10.4 gives a first
    // row at day 9.
    table.first = std::floor(firstTt) - 1;
    for (double tt = table.first; tt <= lastTt + 3; tt++) table.rows.push_back(planetsNow(tt));
    return table;
}

PlanetTable planetsForDays(double fromDay, double toDay) {
    // The extra day at each end leaves room for the UT-to-TT offset and for the light's time back
    // to its emission.
    return tabulatePlanets(terrestrialDays(fromDay) - 1, terrestrialDays(toDay) + 1);
}

Planets planetsAt(const PlanetTable &table, double tt) {
    // Lagrange's cubic through the rows either side, the moment between the middle two.
    const double from = tt - table.first;
    const long last = static_cast<long>(table.rows.size()) - 4;
    // Picks rows i to i+3 with i+1 ≤ from < i+2, clamped to the table's ends; for example, with
    // first 9 and tt 12.25, from is 3.25, i is 2 and u is 1.25.
    const long i = std::fmax(0, std::fmin(static_cast<double>(last), std::floor(from) - 1));
    const double u = from - static_cast<double>(i);
    // These are the Lagrange weights for nodes 0 to 3; at u = 1 they are 0, 1, 0, 0, which returns
    // row i+1 exactly.
    const double w[4] = {-(u - 1) * (u - 2) * (u - 3) / 6, u * (u - 2) * (u - 3) / 2,
                         -u * (u - 1) * (u - 3) / 2, u * (u - 1) * (u - 2) / 6};
    Planets p = {{0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < 4; k++) {
        p.earth = p.earth + w[k] * table.rows[i + k].earth;
        p.jupiter = p.jupiter + w[k] * table.rows[i + k].jupiter;
    }
    return p;
}

namespace {

// From the table, or from libnova when there is none.
Planets planetsFrom(const PlanetTable *table, double tt) {
    return table ? planetsAt(*table, tt) : planetsNow(tt);
}

// Three steps of the light's time leave under a millimetre.
Sighting sight(const PlanetTable *table, double tt) {
    const Planets now = planetsFrom(table, tt);
    Sighting s = {now.earth, now.jupiter, tt};
    // The Earth stays at tt, while each pass reads Jupiter again at the moment its light left,
    // using the distance found on the pass before.
    for (int i = 0; i < 3; i++) {
        s.emitted = tt - length(s.jupiter - s.earth) * LIGHT_DAYS_PER_AU;
        s.jupiter = planetsFrom(table, s.emitted).jupiter;
    }
    return s;
}

} // namespace

Sighting sightJupiter(const PlanetTable &table, double tt) {
    return sight(&table, tt);
}

Sighting sightJupiterNow(double tt) {
    return sight(nullptr, tt);
}
