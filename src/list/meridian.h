// SPDX-License-Identifier: GPL-2.0-or-later
// Jupiter's System II central meridian computed precisely, for the transit list: Jupiter's
// light-time corrected place from libnova, the IAU pole and System II's rotation at the moment
// the light left Jupiter. The face keeps its own short theory, which can stand a degree off.
#pragma once

#include "ephemeris/spot_drift.h"
#include "list/vector.h"

struct PlanetTable;

#include <vector>

constexpr double J2000_JULIAN_DAY = 2451545.0;
constexpr double LIGHT_DAYS_PER_AU = 1 / 173.1446326846693;

// Terrestrial less Universal Time in seconds at day count d (Espenak and Meeus's polynomials,
// for 1900 to 2150).
double deltaT(double d);

// Days of Terrestrial Time from J2000.0 at day count d (UT).
double terrestrialDays(double d);

// Jupiter's north pole (IAU), a unit vector on the mean equator of J2000, tt days of TT from
// J2000.0.
Vector jupiterPole(double tt);

// The System II longitude on the central meridian of the geometric disk, in degrees from 0 to
// 360, as seen from the Earth's centre at day count d (UT).
double centralMeridianAt(double d);

// The day counts in [from, to) at which the central meridian stands at the spot's longitude,
// carried by its drift to each moment, in time order, each once; the planets from a table that
// covers the window (planetsForDays).
std::vector<double> findMeridianTransits(const PlanetTable &planets, double from, double to,
                                         const SpotMeasurement &spot);
