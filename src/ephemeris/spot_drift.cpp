// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/spot_drift.h"
#include "ephemeris/timebase.h"

#include <cmath>

double carriedLongitude(const SpotMeasurement &m, double d) {
    // Per-month drift scaled by elapsed days: drift 1.68 across 60.875 days, two months, adds 3.36
    // degrees.
    return m.longitude + m.drift * (d - m.day) / DAYS_PER_MONTH;
}

int wholeDegrees(double longitude) {
    if (!std::isfinite(longitude)) return 0;
    return static_cast<int>(foldDegrees(std::round(longitude)));
}
