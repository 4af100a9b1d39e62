// SPDX-License-Identifier: GPL-2.0-or-later
// The Wayland side: the face as a layer-shell surface, a tile anchored to a corner of an output,
// above the windows, taking neither the keyboard nor the pointer. What the applet calls, the
// same jobs under the same names as the X side's.
#pragma once

#include "art/regions.h"
#include "cmdline/words.h"

namespace wayland {

// What the compositor named by WAYLAND_DISPLAY offers.
enum class Desk {
    NONE,           // no Wayland session, or no compositor answers
    NO_LAYER_SHELL, // a compositor without the layer-shell protocol (GNOME's, Weston)
    LAYER_SHELL,
};
constexpr const char *LAYER_SHELL_NAME = "zwlr_layer_shell_v1";
// Connects and learns the globals; without the layer shell the connection is closed again. A
// connection lost later ends the process with one line.
Desk connect();

// The face's home: the tile, 64 x scale logical pixels a side, at the corner and margins of
// place (null for the top right), on the output called outputName (null for the one the
// compositor chooses). An output named that is not there ends the process with a line that
// names those that are.
void makeTile(int scale, const Position *place, const char *outputName);

// What the compositor sent during the pause, acted on, the home kept (a closed tile made anew).
void takeEvents();
// The face of frame, replayed on the sheet when it is a new picture, sent when it is new or the
// surface needs it, into a buffer the compositor has released; with none released, the
// compositor's release brings the next try.
void showFrame(const FramePlan &frame);
// The pause: sends what the pass asked of the compositor, then waits up to milliseconds for what
// it sends. What the compositor sends may end the pause early, never make it longer.
void waitForNext(int milliseconds);

} // namespace wayland
