// SPDX-License-Identifier: GPL-2.0-or-later
// The main loop of the Wayland tile: the X applet's passes, with the frame composed in the
// program's own memory and sent only when it changed, since a compositor keeps the last buffer
// it was given and redraws nothing by itself; the pass's pause is its wait on the compositor.
#include "applet/applet.h"
#include "wayland/tile.h"

void runTileLoop() {
    int updateCounter = FIRST_UPDATE_COUNTER;
    unsigned long composed = 0; // the version of the frame on the sheet; plans count from 1
    for (;;) {
        const FramePlan &frame = currentFrame();
        const bool changed = frame.version != composed;
        if (changed) {
            for (int i = 0; i < frame.count; i++) copySheetPixels(tile.sheet, frame.copies[i]);
            composed = frame.version;
        }
        if (ephemerisUpdateDue(updateCounter)) updateSky();
        showTile(changed);
        awaitWayland(PASS_SLEEP_US / 1000);
    }
}
