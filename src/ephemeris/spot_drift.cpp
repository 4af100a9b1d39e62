// SPDX-License-Identifier: GPL-2.0-or-later
#include "ephemeris/spot_drift.h"

#include <cmath>

double carriedLongitude(const SpotMeasurement &m, double d) {
    return m.longitude + m.drift * (d - m.day) / DAYS_PER_MONTH;
}

int wholeDegrees(double longitude) {
    const double folded = std::fmod(std::round(longitude), 360.0);
    if (!std::isfinite(folded)) return 0;
    return static_cast<int>(folded < 0 ? folded + 360 : folded);
}
