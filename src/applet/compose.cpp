// SPDX-License-Identifier: GPL-2.0-or-later
#include "applet/applet.h"
#include "applet/geometry.h"
#include "art/regions.h"
#include "dock/dock.h"
#include "ephemeris/ephemeris.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

std::int32_t spotLongitude;
char satelliteLetters[4];
bool spotMeasured;
SpotMeasurement spotMeasurement;

namespace {

// What the plan was made for.
struct PlannedFor {
    bool valid;
    EphemerisState ephemeris;
    std::int32_t spotLongitude;
    char satelliteLetters[4];
};

PlannedFor planned;
FramePlan plan;

void addCopy(const SheetRegion &from, int x, int y) {
    plan.copies[plan.count++] = {from, {x, y}};
}

void drawSpot() {
    SpotPlace spot = spotPosition(spotLongitude);
    if (spot.x == NOT_VISIBLE || spot.y == NOT_VISIBLE) return;
    addCopy(SPOT_MARKER, spotMarkerColumn(spot), SPOT_ROW);
}

void drawSatellites() {
    for (int i = 0; i < SATELLITE_COUNT; i++) {
        SatellitePlace place = satellitePlace(
            ephemeris.satelliteRadius[i], ephemeris.satelliteAngle[i], ephemeris.earthDeclination);
        if (!place.drawn) continue;
        addCopy(SATELLITE_DOT, place.x, place.y);
        addCopy(letterCell(satelliteLetters[i]), place.x, LABEL_ROW);
    }
}

void drawDistance() {
    int cells[DISTANCE_CELLS];
    int count = distanceCells(ephemeris.distanceAu, cells);
    for (int k = 0; k < count; k++)
        addCopy(digitCell(cells[k]), DISTANCE_AT.x + GLYPH_WIDTH * k, DISTANCE_AT.y);
}

bool planIsCurrent() {
    return planned.valid && std::memcmp(&planned.ephemeris, &ephemeris, sizeof ephemeris) == 0 &&
           planned.spotLongitude == spotLongitude &&
           std::memcmp(planned.satelliteLetters, satelliteLetters, sizeof satelliteLetters) == 0;
}

bool sameCopies(const FramePlan &a, const FramePlan &b) {
    return std::equal(a.copies, a.copies + a.count, b.copies, b.copies + b.count);
}

void planFrame() {
    const FramePlan before = plan;
    plan.count = 0;
    addCopy(BACKGROUND, BACKGROUND_AT.x, BACKGROUND_AT.y);
    drawSpot();
    // The strips trim the marker to the disk; satellites come after so nothing trims them.
    addCopy(BLANK_STRIP, LEFT_STRIP_AT.x, LEFT_STRIP_AT.y);
    addCopy(BLANK_STRIP, RIGHT_STRIP_AT.x, RIGHT_STRIP_AT.y);
    drawSatellites();
    drawDistance();
    // The sky moves on with every update; the picture, by a pixel now and then.
    if (!planned.valid || !sameCopies(before, plan)) plan.version++;
    planned.ephemeris = ephemeris;
    planned.spotLongitude = spotLongitude;
    std::memcpy(planned.satelliteLetters, satelliteLetters, sizeof satelliteLetters);
    planned.valid = true;
}

} // namespace

const FramePlan &currentFrame() {
    if (!planIsCurrent()) planFrame();
    return plan;
}

void composeFrame() {
    currentFrame();
    for (int i = 0; i < plan.count; i++) {
        const SheetCopy &c = plan.copies[i];
        copySheetArea(c.from.x, c.from.y, c.from.width, c.from.height, c.to.x, c.to.y);
    }
}
