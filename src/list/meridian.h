// SPDX-License-Identifier: GPL-2.0-or-later
// Jupiter's System II central meridian computed precisely, for the transit list: Jupiter's
// light-time corrected place from libnova, the IAU pole and System II's rotation at the moment
// the light left Jupiter. The face keeps its own short theory, which can stand a degree off.
#pragma once

#include "ephemeris/spot_drift.h"
#include "list/vector.h"

struct PlanetTable;

#include <vector>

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

// Which turn of System II a transit of the longitude at day count d is, counted from J2000: the
// same for the same transit of a longitude measured again a few degrees apart.
long rotationAt(const PlanetTable &planets, double d, double longitude);
