// SPDX-License-Identifier: GPL-2.0-or-later
// What the applet's own code makes of given moments, for measuring it against a precise
// ephemeris: one line in, one line out.
//
//   YYYY-MM-DD HH:MM:SS [LONGITUDE]   the ephemeris at that UTC moment, the spot at LONGITUDE
//   face CM_DEG LONGITUDE X1 Y1 FAR1 ... X4 Y4 FAR4
//                                     where the face would draw a sky given from elsewhere
//   transit YYYY-MM-DD HH:MM:SS LONGITUDE
//                                     the first transit of LONGITUDE at or after that moment
//   sky YYYY-MM-DD HH:MM:SS LAT LON   where the Sun and Jupiter stand for --transits --at
//   moons YYYY-MM-DD HH:MM:SS DAYS    the moons' events over DAYS days from that moment
//   mutual YYYY-MM-DD HH:MM:SS DAYS   the moons' mutual events over DAYS days from that moment
//
// Out: utc distance_au cm_deg dec_deg, then X Y far for satellites I to IV (planet radii, far 1
// beyond the planet), the longitude, then the marker's and each dot's column,row (the top-left
// pixel); "-" where nothing is drawn, "nan" for what a face line does not give. For a transit
// line: "transit" and the moments in seconds since 1970, unrounded, on the face's theory and as
// the transit list finds them. For a sky line: "sky", the
// Sun's altitude, Jupiter's altitude and azimuth (from north through east), in degrees. For a
// moons line: "event MOON KIND begins|ends SECONDS" for each event the list would keep (MOON 0
// to 3, KIND transit, shadow, eclipse or occultation, SECONDS since 1970, unrounded), then
// "moons" and their count. For a mutual line: "event CODE BEGINS GREATEST ENDS MAGNITUDE COVER
// DROP" for each mutual event the list would keep whose greatest falls in the window (CODE as
// 2o3 or 3e1, the times in seconds since 1970, MAGNITUDE and DROP from 0 to 1, COVER partial,
// annular or total), then "mutual" and their count.
#include "applet/geometry.h"
#include "art/regions.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"
#include "list/meridian.h"
#include "list/mutual.h"
#include "list/names.h"
#include "list/phenomena.h"
#include "list/planets.h"
#include "list/sky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

void printFace(const char *utc, double distance, double cmDegrees, double decDegrees,
               const SatelliteOffset offsets[SATELLITE_COUNT], int longitude) {
    std::printf("%s %.9f %.9f %.9f", utc, distance, cmDegrees, decDegrees);
    for (int i = 0; i < SATELLITE_COUNT; i++)
        std::printf(" %.9f %.9f %d", offsets[i].x, offsets[i].y, offsets[i].farSide ? 1 : 0);
    SpotPlace spot = spotPosition(longitude);
    if (spot.x == NOT_VISIBLE)
        std::printf(" %d -", longitude);
    else
        std::printf(" %d %d,%d", longitude, spotMarkerColumn(spot), SPOT_ROW);
    for (int i = 0; i < SATELLITE_COUNT; i++) {
        SatellitePlace place = placeOnFace(offsets[i]);
        if (place.drawn)
            std::printf(" %d,%d", place.x, place.y);
        else
            std::printf(" -");
    }
    std::printf("\n");
}

// A UTC moment and, when the line names one, a longitude after it.
bool readMoment(const char *line, struct tm &utc, int &spot) {
    utc = {};
    double seconds = 0;
    int used = 0;
    if (std::sscanf(line, "%d-%d-%d%*1[ T]%d:%d:%lf%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &seconds, &used) != 6)
        return false;
    // Only the years the applet's calendar holds: far outside them the search for a transit
    // cannot end, and a year near the integer's limit would overflow.
    if (utc.tm_year < 1900 || utc.tm_year > 2100) return false;
    const char *rest = line + used;
    while (*rest == 'Z' || *rest == ' ') rest++;
    std::sscanf(rest, "%d", &spot); // stays the default when the line names no longitude
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    utc.tm_sec = static_cast<int>(seconds);
    return true;
}

bool dumpMoment(const char *line, int longitude) {
    struct tm utc;
    int spot = longitude;
    if (!readMoment(line, utc, spot)) return false;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    computeEphemeris(daysSince1900(utc));
    SatelliteOffset offsets[SATELLITE_COUNT];
    for (int i = 0; i < SATELLITE_COUNT; i++)
        offsets[i] = satelliteOffset(ephemeris.satelliteRadius[i], ephemeris.satelliteAngle[i],
                                     ephemeris.earthDeclination);
    printFace(stamp, ephemeris.distanceAu, ephemeris.centralMeridian * DEGREES_PER_RADIAN,
              ephemeris.earthDeclination * DEGREES_PER_RADIAN, offsets, spot);
    return true;
}

bool dumpFace(const char *line) {
    double cm;
    int longitude, used = 0;
    if (std::sscanf(line, "face %lf %d%n", &cm, &longitude, &used) != 2) return false;
    SatelliteOffset offsets[SATELLITE_COUNT];
    for (SatelliteOffset &o : offsets) {
        int far = 0, n = 0;
        if (std::sscanf(line + used, "%lf %lf %d%n", &o.x, &o.y, &far, &n) != 3) return false;
        o.farSide = far != 0;
        used += n;
    }
    ephemeris.centralMeridian = reduceAngle(cm / DEGREES_PER_RADIAN);
    printFace("face", NAN, cm, NAN, offsets, longitude);
    return true;
}

// The first transit within a day of the moment, on the clock that the day count runs with: as
// the face's theory has it, then as the list finds it.
bool dumpTransit(const char *line, int longitude) {
    struct tm utc;
    int spot = longitude;
    if (!readMoment(line + std::strlen("transit "), utc, spot)) return false;
    const double day = daysSince1900(utc);
    const double start = static_cast<double>(timegm(&utc));
    const std::vector<double> face = findTransits(day, day + 1, spot);
    const std::vector<double> list =
        findMeridianTransits(planetsForDays(day, day + 1), day, day + 1, {double(spot), day, 0});
    if (face.empty() || list.empty()) return false;
    std::printf("transit %.3f %.3f\n", start + (face[0] - day) * SECONDS_PER_DAY,
                start + (list[0] - day) * SECONDS_PER_DAY);
    return true;
}

bool dumpSky(const char *line) {
    struct tm utc;
    int unused = 0;
    Place place;
    int used = 0;
    if (std::sscanf(line, "sky %*s %*s %lf %lf%n", &place.latitude, &place.longitude, &used) != 2)
        return false;
    if (!readMoment(line + std::strlen("sky "), utc, unused)) return false;
    const Sky sky = skyAt(timegm(&utc), place);
    std::printf("sky %.6f %.6f %.6f\n", sky.sunAltitude, sky.jupiterAltitude, sky.jupiterAzimuth);
    return true;
}

bool dumpMoons(const char *line) {
    struct tm utc;
    int unused = 0;
    double days = 0;
    if (std::sscanf(line, "moons %*s %*s %lf", &days) != 1) return false;
    if (!readMoment(line + std::strlen("moons "), utc, unused)) return false;
    const double day = daysSince1900(utc);
    const double start = static_cast<double>(timegm(&utc));
    const char *const kinds[] = {"transit", "shadow", "eclipse", "occultation"};
    // Each span's edges that fall in the window and are seen from somewhere, as the reference
    // finds them; a graze's closest pass neither begins nor ends anything.
    struct Found {
        double day;
        int moon;
        What what;
        bool begins;
    };
    std::vector<Found> events;
    for (const Span &s :
         findMoonSpans(planetsForDays(day - 0.5, day + days + 0.5), day - 0.5, day + days + 0.5))
        for (const Edge *e : {&s.begins, &s.ends})
            if (!s.closest && !e->hidden && e->day >= day && e->day < day + days)
                events.push_back({e->day, moonOf(s), s.what, e == &s.begins});
    std::sort(events.begin(), events.end(),
              [](const Found &a, const Found &b) { return a.day < b.day; });
    for (const Found &e : events)
        std::printf("event %d %s %s %.3f\n", e.moon, kinds[static_cast<int>(e.what)],
                    e.begins ? "begins" : "ends", start + (e.day - day) * SECONDS_PER_DAY);
    std::printf("moons %zu\n", events.size());
    return true;
}

bool dumpMutual(const char *line) {
    struct tm utc;
    int unused = 0;
    double days = 0;
    if (std::sscanf(line, "mutual %*s %*s %lf", &days) != 1) return false;
    if (!readMoment(line + std::strlen("mutual "), utc, unused)) return false;
    const double day = daysSince1900(utc);
    const double start = static_cast<double>(timegm(&utc));
    const auto seconds = [&](double d) { return start + (d - day) * SECONDS_PER_DAY; };
    std::size_t count = 0;
    for (const Span &s : findMutualSpans(planetsForDays(day - 0.5, day + days + 0.5), day - 0.5,
                                         day + days + 0.5)) {
        const Mutual &m = s.mutual;
        if (m.greatest.day < day || m.greatest.day >= day + days) continue;
        std::printf("event %s %.3f %.3f %.3f %.4f %s %.4f\n", mutualCode(s).c_str(),
                    seconds(s.begins.day), seconds(m.greatest.day), seconds(s.ends.day),
                    m.magnitude, COVER_NAMES[static_cast<int>(m.cover)], m.drop);
        count++;
    }
    std::printf("mutual %zu\n", count);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    int longitude = argc > 1 ? std::atoi(argv[1]) : 80;
    char line[512];
    int status = 0;
    while (std::fgets(line, sizeof line, stdin)) {
        if (line[0] == '\n' || line[0] == '#') continue;
        bool done = std::strncmp(line, "face", 4) == 0       ? dumpFace(line)
                    : std::strncmp(line, "transit ", 8) == 0 ? dumpTransit(line, longitude)
                    : std::strncmp(line, "sky ", 4) == 0     ? dumpSky(line)
                    : std::strncmp(line, "moons ", 6) == 0   ? dumpMoons(line)
                    : std::strncmp(line, "mutual ", 7) == 0  ? dumpMutual(line)
                                                             : dumpMoment(line, longitude);
        if (!done) {
            std::fprintf(stderr, "ephemeris_dump: cannot read: %s", line);
            status = 1;
        }
    }
    return status;
}
