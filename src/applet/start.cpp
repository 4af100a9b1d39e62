// SPDX-License-Identifier: GPL-2.0-or-later
// The applet's start-up: the display, the windows from the sheet, then the spot from the
// command line, the first ephemeris and the main loop.
#include "applet/applet.h"
#include "art/sheet.h"
#include "dock/dock.h"
#include "error/fatal.h"
#include "wayland/tile.h"

#include <cstdio>
#include <cstring>

namespace {

// Handed to the sheet loader for its colour symbols; the sheet as shipped names none of them.
const char *const BACK_COLOR = "#181818";
const char *const LABEL_COLOR = "#79bdbf";
const char *const WIND_GUST_COLOR = "#ff0000";
const char *const DATA_COLOR = "#ffbf50";
const char *const STATION_TIME_COLOR = "#c5a6ff";

// The spot's longitude, date and drift as the face takes them, and the first sky.
void takeSpot(const Spot &spot) {
    // Bare, the longitude is whole degrees already; dated, the face rounds it as it carries it,
    // with each update.
    spotMeasured = spot.dated;
    if (!spot.dated) spotLongitude = static_cast<std::int32_t>(spot.longitude);
    spotMeasurement = {spot.longitude, spot.day, spot.drift};
    std::memcpy(satelliteLetters, "IEGC", sizeof satelliteLetters);
    updateSky();
}

} // namespace

int runApplet(int argc, char **argv, const CommandLine &line) {
    // X when the line names it (-display, -w); else a Wayland desk's own tile where the
    // compositor offers the layer shell; else X, as on any desk without Wayland.
    bool windowed = line.windowed;
    if (!windowed && line.display == nullptr) {
        switch (connectWayland()) {
        case WaylandDesk::LAYER_SHELL:
            if (line.spot.from == SpotFrom::NOWHERE) {
                std::puts(USAGE);
                return 1;
            }
            createTile(masterSheetXpm, line.scale, line.geometry ? &line.position : nullptr);
            takeSpot(line.spot);
            runTileLoop();
        case WaylandDesk::NO_LAYER_SHELL:
            if (!openDisplay(argv))
                fatal(std::string("this Wayland compositor does not offer the layer-shell protocol "
                                  "(") +
                      LAYER_SHELL_NAME +
                      ") for a tile, and no X display answers for a window: run it on a "
                      "compositor that does (sway, labwc, Hyprland, KWin...) or with XWayland");
            warn(std::string("this Wayland compositor does not offer the layer-shell protocol (") +
                 LAYER_SHELL_NAME + "): the face is shown in a window through X instead");
            windowed = true;
            break;
        case WaylandDesk::NONE:
            break;
        }
    }
    if (line.geometry && !windowed) fatal(GEOMETRY_REFUSED);
    if (dock.display == nullptr) connectDisplay(argc, argv);
    if (windowed) {
        const char *const colors[COLOR_SYMBOLS] = {BACK_COLOR, LABEL_COLOR, DATA_COLOR,
                                                   WIND_GUST_COLOR, STATION_TIME_COLOR};
        createWindowedFace(argc, argv, masterSheetXpm, shapeMask, MASK_WIDTH, MASK_HEIGHT, colors,
                           line.scale, line.geometry);
    } else {
        createDockWindow(argc, argv, masterSheetXpm, shapeMask, MASK_WIDTH, MASK_HEIGHT, BACK_COLOR,
                         LABEL_COLOR, WIND_GUST_COLOR, DATA_COLOR, STATION_TIME_COLOR, line.scale);
    }
    if (line.spot.from == SpotFrom::NOWHERE) {
        std::puts(USAGE);
        return 1;
    }
    takeSpot(line.spot);
    runMainLoop();
}
