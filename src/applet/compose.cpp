// SPDX-License-Identifier: GPL-2.0-or-later
// The frame plan: the copies on the sheet that make the face for the sky as it stands.
#include "applet/applet.h"
#include "applet/geometry.h"
#include "art/regions.h"
#include "ephemeris/ephemeris.h"

#include <algorithm>
#include <cstdint>

std::int32_t spotLongitude;
bool spotMeasured;
SpotMeasurement spotMeasurement;

namespace {

// Labels of satellites I to IV.
constexpr char SATELLITE_LETTERS[SATELLITE_COUNT] = {'I', 'E', 'G', 'C'};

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
        addCopy(letterCell(SATELLITE_LETTERS[i]), place.x, LABEL_ROW);
    }
}

void drawDistance() {
    int cells[DISTANCE_CELLS];
    int count = distanceCells(ephemeris.distanceAu, cells);
    for (int k = 0; k < count; k++)
        addCopy(digitCell(cells[k]), DISTANCE_AT.x + GLYPH_WIDTH * k, DISTANCE_AT.y);
}

bool sameCopies(const FramePlan &a, const FramePlan &b) {
    return std::equal(a.copies, a.copies + a.count, b.copies, b.copies + b.count);
}

} // namespace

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
    // The sky moves on with every update; the picture, by a pixel now and then. Plans count
    // from 1, so that a side that has shown nothing yet takes the first.
    if (before.version == 0 || !sameCopies(before, plan)) plan.version++;
}

const FramePlan &currentFrame() {
    return plan;
}
