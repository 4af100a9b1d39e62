// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/sky.h"
#include "ephemeris/timebase.h"
#include "list/meridian.h"
#include "list/planets.h"

#include <libnova/precession.h>
#include <libnova/jupiter.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <cmath>
#include <cstdio>

namespace {

const char *const COMPASS[16] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                 "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};

// libnova gives the planets and the Sun on the mean equator of J2000, while the observer turns
// with the equator of date: unprecessed, an altitude is off by a fifth of a degree today.
ln_hrz_posn seen(ln_equ_posn j2000, const ln_lnlat_posn &observer, double julianDay) {
    ln_equ_posn ofDate;
    ln_get_equ_prec(&j2000, julianDay, &ofDate);
    ln_hrz_posn horizon;
    ln_get_hrz_from_equ(&ofDate, const_cast<ln_lnlat_posn *>(&observer), julianDay, &horizon);
    return horizon;
}

// A direction as libnova takes it, in degrees.
ln_equ_posn equatorial(Vector v) {
    return {std::atan2(v.y, v.x) * DEGREES_PER_RADIAN,
            std::atan2(v.z, std::hypot(v.x, v.y)) * DEGREES_PER_RADIAN};
}

double julianDayOf(std::time_t utc) {
    return dayCountOfSeconds(static_cast<double>(utc)) + JULIAN_DAY_1900;
}

// The Sun and Jupiter, given on the mean equator of J2000, in the place's sky.
Sky skyFrom(ln_equ_posn sun, ln_equ_posn jupiter, double julianDay, const Place &place) {
    ln_lnlat_posn observer;
    observer.lng = place.longitude; // east positive, as libnova counts since 0.12
    observer.lat = place.latitude;
    const ln_hrz_posn s = seen(sun, observer, julianDay), j = seen(jupiter, observer, julianDay);
    // libnova counts azimuth from the south through the west.
    return {s.alt, j.alt, foldDegrees(j.az + 180)};
}

} // namespace

Sky skyAt(std::time_t utc, const Place &place) {
    const double julianDay = julianDayOf(utc);
    ln_equ_posn sun, jupiter;
    ln_get_solar_equ_coords(julianDay, &sun);
    ln_get_jupiter_equ_coords(julianDay, &jupiter);
    return skyFrom(sun, jupiter, julianDay, place);
}

Sky skyAt(const PlanetTable &planets, std::time_t utc, const Place &place) {
    const double d = dayCountOfSeconds(static_cast<double>(utc)), julianDay = d + JULIAN_DAY_1900;
    const Sighting s = sightJupiter(planets, terrestrialDays(d));
    return skyFrom(equatorial(-1 * s.earth), equatorial(s.jupiter - s.earth), julianDay, place);
}

Seen seenIn(const Sky &sky, const Limits &limits) {
    if (sky.sunAltitude > -limits.sunBelow) return Seen::IN_DAYLIGHT;
    return sky.jupiterAltitude < limits.jupiterAbove ? Seen::TOO_LOW : Seen::SEEN;
}

const char *compassPoint(double azimuth) {
    return COMPASS[static_cast<int>(std::lround(foldDegrees(azimuth) / 22.5)) % 16];
}

std::string placeName(const Place &place) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %c %.2f %c", std::fabs(place.latitude),
                  place.latitude < 0 ? 'S' : 'N', std::fabs(place.longitude),
                  place.longitude < 0 ? 'W' : 'E');
    return text;
}
