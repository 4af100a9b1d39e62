// SPDX-License-Identifier: GPL-2.0-or-later
// Where the Earth and Jupiter are about the Sun, for the moons' events: libnova's places
// (VSOP87, on the ecliptic of J2000) turned onto the equator of J2000, tabulated once a day over
// a window and read between the rows, since a search asks for them tens of thousands of times.
#pragma once

#include "list/vector.h"

#include <vector>

constexpr double LIGHT_DAYS_PER_AU = 1 / 173.1446326846693;
constexpr double KM_PER_AU = 149597870.7;

struct Planets {
    Vector earth, jupiter; // AU from the Sun's centre
};

struct PlanetTable {
    double first;              // days of TT from J2000.0 of the first row, a day apart
    std::vector<Planets> rows; // enough on either side for the interpolation
};

// From libnova at tt, days of TT from J2000.0.
Planets planetsNow(double tt);

// A table for reading anywhere from firstTt to lastTt.
PlanetTable tabulatePlanets(double firstTt, double lastTt);

// A table for the day counts (UT) from fromDay to toDay, with room for the light's time.
PlanetTable planetsForDays(double fromDay, double toDay);

// Read from the table by four-point interpolation: within a kilometre of planetsNow.
Planets planetsAt(const PlanetTable &table, double tt);

// Jupiter's centre as seen from the Earth's centre at tt: where it was when the light seen then
// left it, and when that was.
struct Sighting {
    Vector earth, jupiter; // AU from the Sun's centre
    double emitted;        // days of TT from J2000.0
};
Sighting sightJupiter(const PlanetTable &table, double tt);
// The same from libnova at each step, for a single moment.
Sighting sightJupiterNow(double tt);
