// SPDX-License-Identifier: GPL-2.0-or-later
// Jupiter's System II central meridian computed precisely, for the transit list: Jupiter's
// light-time corrected place from libnova, the IAU pole and System II's rotation at the moment
// the light left Jupiter. The face keeps its own short theory, which can stand a degree off.
#pragma once

#include "ephemeris/spot_drift.h"

#include <vector>

// Terrestrial less Universal Time in seconds at day count d (Espenak and Meeus's polynomials,
// for 1900 to 2150).
double deltaT(double d);

// The System II longitude on the central meridian of the geometric disk, in degrees from 0 to
// 360, as seen from the Earth's centre at day count d (UT).
double centralMeridianAt(double d);

// The day counts in [from, to) at which the central meridian stands at the spot's longitude,
// carried by its drift to each moment, in time order, each once.
std::vector<double> findMeridianTransits(double from, double to, const SpotMeasurement &spot);
