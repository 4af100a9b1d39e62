// SPDX-License-Identifier: GPL-2.0-or-later
// The applet's start-up: the display, the windows from the sheet, then the spot from the
// command line, the first ephemeris and the main loop.
#include "applet/applet.h"
#include "art/sheet.h"
#include "cmdline/words.h"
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
    if (line.spot == nullptr && !line.saved) {
        std::puts(USAGE);
        return 1;
    }
    spotMeasured = line.measuredGiven;
    // Dated, the longitude is taken as observers publish it, tenths too (the face rounds it as it
    // carries it); bare, in whole degrees as it always was.
    double measured = line.longitude;
    if (!line.saved) {
        spotLongitude = parseSpotArgument(line.spot);
        measured = spotLongitude;
        if (spotMeasured && !readDecimal(line.spot, measured)) measured = spotLongitude;
    }
    spotMeasurement = {measured, line.measuredDay, line.drift};
    std::memcpy(satelliteLetters, "IEGC", sizeof satelliteLetters);
    updateSky();
    runMainLoop();
}
