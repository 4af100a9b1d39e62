// SPDX-License-Identifier: GPL-2.0-or-later
// The applet's start-up: the home chosen and made, then the spot from the command line, the
// first sky and the loop of that home.
#include "applet/applet.h"
#include "error/fatal.h"
#include "wayland/wayland.h"
#include "x11/x11.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An environment variable's value, empty when it is unset.
std::string environment(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Nothing answered a line that names no display: what was tried, so that the line says why.
std::string nothingAnswers() {
    const std::string x = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
    if (!x.empty()) return "can't open display " + x;
    if (wayland.empty()) return "can't open display (DISPLAY and WAYLAND_DISPLAY are not set)";
    std::string why =
        "can't open display (DISPLAY is not set, and no Wayland compositor answers at " + wayland;
    if (wayland[0] != '/' && environment("XDG_RUNTIME_DIR").empty())
        why += ": XDG_RUNTIME_DIR is not set";
    return why + ")";
}

// On X, the window manager places the dock's tile and the window's screen: a line that asks
// otherwise is refused before anything is shown.
Home onX(const CommandLine &line, Home home) {
    if (line.geometry && home == Home::DOCK) fatal(GEOMETRY_REFUSED);
    if (line.output) fatal(OUTPUT_REFUSED);
    return home;
}

// The spot's longitude, date and drift as the face takes them, and the first sky.
void takeSpot(const Spot &spot) {
    // Bare, the longitude is whole degrees already; dated, the face rounds it as it carries it,
    // with each update.
    spotMeasured = spot.dated;
    if (!spot.dated) spotLongitude = static_cast<std::int32_t>(spot.longitude);
    spotMeasurement = {spot.longitude, spot.day, spot.drift};
    updateSky();
}

} // namespace

Home chooseHome(const CommandLine &line) {
    const Home x = line.windowed ? Home::WINDOW : Home::DOCK;
    if (line.windowed || line.display) {
        onX(line, x);
        if (!x11::connect(line.display))
            fatal(line.display ? std::string("can't open display ") + line.display
                               : nothingAnswers());
        return x;
    }
    switch (wayland::connect()) {
    case wayland::Desk::LAYER_SHELL:
        return Home::TILE;
    case wayland::Desk::NO_LAYER_SHELL:
        onX(line, Home::WINDOW);
        if (!x11::connect(nullptr))
            fatal(std::string("this Wayland compositor does not offer the layer-shell protocol (") +
                  wayland::LAYER_SHELL_NAME +
                  ") for a tile, and no X display answers for a window: run it on a compositor "
                  "that does (sway, labwc, Hyprland, KWin...) or with XWayland");
        warn(std::string("this Wayland compositor does not offer the layer-shell protocol (") +
             wayland::LAYER_SHELL_NAME + "): the face is shown in a window through X instead");
        return Home::WINDOW;
    case wayland::Desk::NONE:
        break;
    }
    onX(line, x);
    if (!x11::connect(nullptr)) fatal(nothingAnswers());
    return x;
}

int runApplet(char **argv, const CommandLine &line) {
    const Home home = chooseHome(line);
    const Position *place = line.geometry ? &line.position : nullptr;
    switch (home) {
    case Home::DOCK:
        x11::makeDock(argv, line.scale);
        break;
    case Home::WINDOW:
        x11::makeWindow(argv, line.scale, place);
        break;
    case Home::TILE:
        wayland::makeTile(line.scale, place, line.output);
        break;
    }
    if (line.spot.from == SpotFrom::NOWHERE) {
        std::puts(USAGE);
        return 1;
    }
    takeSpot(line.spot);
    runLoop(home);
}
