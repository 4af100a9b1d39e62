// SPDX-License-Identifier: GPL-2.0-or-later
// The applet's start-up: the display, the windows from the sheet, then the spot from the
// command line, the first ephemeris and the main loop.
#include "applet/applet.h"
#include "art/sheet.h"
#include "dock/dock.h"

#include <cstdio>
#include <cstring>

namespace {

// Handed to the sheet loader for its colour symbols; the sheet as shipped names none of them.
const char *const BACK_COLOR = "#181818";
const char *const LABEL_COLOR = "#79bdbf";
const char *const WIND_GUST_COLOR = "#ff0000";
const char *const DATA_COLOR = "#ffbf50";
const char *const STATION_TIME_COLOR = "#c5a6ff";

} // namespace

int runApplet(int argc, char **argv, const CommandLine &line) {
    connectDisplay(argc, argv);
    if (line.windowed) {
        const char *const colors[COLOR_SYMBOLS] = {BACK_COLOR, LABEL_COLOR, DATA_COLOR,
                                                   WIND_GUST_COLOR, STATION_TIME_COLOR};
        createWindowedFace(argc, argv, masterSheetXpm, shapeMask, MASK_WIDTH, MASK_HEIGHT, colors,
                           line.scale, line.geometry);
    } else {
        createDockWindow(argc, argv, masterSheetXpm, shapeMask, MASK_WIDTH, MASK_HEIGHT, BACK_COLOR,
                         LABEL_COLOR, WIND_GUST_COLOR, DATA_COLOR, STATION_TIME_COLOR, line.scale);
    }
    const Spot &spot = line.spot;
    if (spot.from == SpotFrom::NOWHERE) {
        std::puts(USAGE);
        return 1;
    }
    // Bare, the longitude is whole degrees already; dated, the face rounds it as it carries it,
    // with each update.
    spotMeasured = spot.dated;
    if (!spot.dated) spotLongitude = static_cast<std::int32_t>(spot.longitude);
    spotMeasurement = {spot.longitude, spot.day, spot.drift};
    std::memcpy(satelliteLetters, "IEGC", sizeof satelliteLetters);
    updateSky();
    runMainLoop();
}
