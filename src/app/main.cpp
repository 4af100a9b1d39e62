// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/applet.h"
#include "art/sheet.h"
#include "dock/dock.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/transits.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Handed to the sheet loader for its colour symbols; the sheet as shipped names none of them.
const char *const BACK_COLOR = "#181818";
const char *const LABEL_COLOR = "#79bdbf";
const char *const WIND_GUST_COLOR = "#ff0000";
const char *const DATA_COLOR = "#ffbf50";
const char *const STATION_TIME_COLOR = "#c5a6ff";

const char *const USAGE = "usage: vandrel <spot position>\n  spot position in lat. (e.g. 80)";
const char *const OPTIONS =
    "  -display NAME  the X display to use, anywhere on the line\n"
    "  --scale N      draw the tile N times larger, N from 1 to 4\n"
    "  --transits LONGITUDE [DAYS] [--from YYYY-MM-DD[THH:MM]]\n"
    "                 list when that System II longitude crosses Jupiter's central\n"
    "                 meridian over DAYS days (2 by default, up to 366), from now or\n"
    "                 from the UTC date given, and exit; needs no display\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit";

bool is(const char *argument, const char *option) {
    return argument != nullptr && std::strcmp(argument, option) == 0;
}

} // namespace

int main(int argc, char **argv) {
    // Answered before any display is opened, so that they work anywhere.
    const char *spot = findSpotArgument(argv);
    if (is(spot, "-h") || is(spot, "--help")) {
        std::printf("%s\n%s\n", USAGE, OPTIONS);
        return 0;
    }
    if (is(spot, "--version")) {
        std::puts("vandrel " VANDREL_VERSION);
        return 0;
    }
    if (asksForTransits(argv)) return listTransits(argv, std::time(nullptr), stdout, stderr);
    const ScaleOption scale = findScale(argv);
    if (scale.scale == 0) {
        if (scale.bad)
            std::fprintf(stderr, "%s: --scale takes a whole number from %d to %d, not \"%s\"\n",
                         argv[0], MIN_SCALE, MAX_SCALE, scale.bad);
        else
            std::fprintf(stderr, "%s: --scale takes a whole number from %d to %d\n", argv[0],
                         MIN_SCALE, MAX_SCALE);
        return 1;
    }
    connectDisplay(argc, argv);
    createDockWindow(argc, argv, masterSheetXpm, shapeMask, MASK_WIDTH, MASK_HEIGHT, BACK_COLOR,
                     LABEL_COLOR, WIND_GUST_COLOR, DATA_COLOR, STATION_TIME_COLOR, scale.scale);
    if (spot == nullptr) {
        std::puts(USAGE);
        return 1;
    }
    spotLongitude = parseSpotArgument(spot);
    std::memcpy(satelliteLetters, "IEGC", sizeof satelliteLetters);
    updateEphemerisNow();
    runMainLoop();
}
