// SPDX-License-Identifier: GPL-2.0-or-later
// The Great Red Spot drifts in System II longitude: a longitude measured on a day, carried by
// its drift to any other moment, as observers publish it ("L0 + rate x (T - date)").
#pragma once

// The month in which observers give the drift: a twelfth of the Julian year.
constexpr double DAYS_PER_MONTH = 30.4375;

// The drift when none is given: the spot's mean over the last three years of the measured
// record (tests/data/grs-longitude-record.csv), 60.5 degrees in the 36 months from 2022-01-01
// to 2025-01-01; it has grown every year since 1988.
constexpr double DEFAULT_DRIFT = 1.68;
constexpr int DRIFT_LIMIT = 10; // degrees a month either way: no measured drift comes near it

struct SpotMeasurement {
    double longitude; // System II, degrees, on the day of the measurement
    double day;       // the day count of the measurement
    double drift;     // degrees a month of DAYS_PER_MONTH days; positive: the longitude grows
};

// The longitude at day count d, not folded: forwards or backwards from the measurement.
double carriedLongitude(const SpotMeasurement &m, double d);

// A longitude in degrees to the nearest whole degree, folded into 0 to 359; 0 for no number.
int wholeDegrees(double longitude);
