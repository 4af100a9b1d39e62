// SPDX-License-Identifier: GPL-2.0-or-later
// The X side: the face in a dock's tile or in an ordinary window, composed and shown by copies in
// the server. What the applet calls, the same jobs under the same names as the Wayland side's.
#pragma once

#include "art/regions.h"
#include "cmdline/words.h"

namespace x11 {

// The display named so, or DISPLAY's with null; whether it answered. A connection lost later
// ends the process with one line.
bool connect(const char *name);

// The face's home, 64 x scale pixels a side: the withdrawn window of a dock's tile, or an
// ordinary window at place (null for the window manager's choice). argv is the command that
// WM_COMMAND records.
void makeDock(char **argv, int scale);
void makeWindow(char **argv, int scale, const Position *place);

// What the server sent since the last pass, acted on, the home kept (a lost tile docked again).
void takeEvents();
// The frame replayed on the sheet and copied to the windows, and all of it sent in one write.
void showFrame(const FramePlan &frame);
// The pause between passes: about a hundred passes a second.
void waitForNext();

} // namespace x11
