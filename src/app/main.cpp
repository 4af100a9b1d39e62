// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/applet.h"
#include "app/fatal.h"
#include "app/options.h"
#include "app/words.h"
#include "app/transit_list.h"
#include "art/sheet.h"
#include "dock/dock.h"
#include "ephemeris/ephemeris.h"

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

// Started with no arguments at all, not even its name, it goes on as if named.
char defaultName[] = "vandrel";
// A name and a terminating null, swapped in by main so that argv[0] and any scan of argv up to its
// null end still find both.
char *namedOnly[] = {defaultName, nullptr};

// The display is connected and the face made before the spot is checked, so a line without a spot
// prints the usage only after that and returns 1; with a spot, runMainLoop does not return.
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
    if (line.spot == nullptr) {
        std::puts(USAGE);
        return 1;
    }
    // Leading whitespace and one sign are skipped, digits are read up to the first non-digit, and
    // the value is clamped to 32 bits: "99999999999" gives INT32_MAX.
    spotLongitude = parseSpotArgument(line.spot);
    spotMeasured = line.measuredGiven;
    spotMeasurement = {static_cast<double>(spotLongitude), line.measuredDay, line.drift};
    // Exactly four bytes are copied, so the letters carry no terminating null.
    std::memcpy(satelliteLetters, "IEGC", sizeof satelliteLetters);
    updateSky();
    runMainLoop();
}

} // namespace

int main(int argc, char **argv) {
    // A process started with no arguments, or with a null argv[0], goes on as if called by the
    // default name.
    if (argc < 1 || argv[0] == nullptr) {
        argc = 1;
        argv = namedOnly;
    }
    programName = argv[0];
    const CommandLine line = readCommandLine(argv);
    switch (line.mode) {
    case Mode::HELP:
        printHelp(stdout);
        return 0;
    case Mode::VERSION:
        std::puts("vandrel " VANDREL_VERSION);
        return 0;
    case Mode::REFUSED:
        fatal(line.wrong);
    case Mode::TRANSITS:
        // An empty string means the list was written for the current moment; any other text is
        // passed to fatal.
        if (std::string wrong = listTransits(line, std::time(nullptr), stdout); !wrong.empty())
            fatal(wrong);
        return 0;
    case Mode::APPLET:
        break;
    }
    return runApplet(argc, argv, line);
}
