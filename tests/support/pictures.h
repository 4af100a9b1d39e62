// SPDX-License-Identifier: GPL-2.0-or-later
// What windows, pixmaps, the screen and PNG files show, read back as colours to hold against the
// face model.
#pragma once

#include "face_model.h"

#include <X11/Xlib.h>

#include <string>

// Reads a square area of a drawable, size pixels a side, and turns each pixel into its colour.
Face readFace(Display *display, Drawable drawable, int x = 0, int y = 0, int size = FACE_SIZE);

// The square of the screen at (x, y), size pixels a side; what lies past the screen's edge reads
// as OFF_SCREEN.
constexpr Rgb OFF_SCREEN = 0x1000000;
Face screenAt(Display *display, int x, int y, int size);

// What the window shows unlike want (of any size), polled until it is viewable and shows want or
// until seconds have passed; empty when it does.
std::string faceWithin(Display *display, Window window, const Face &want, double seconds);

// The square of a PNG file at (x, y), size pixels a side (the top-left 64 x 64 by default),
// through netpbm's pngtopnm.
Face readPngFace(const std::string &path, int x = 0, int y = 0, int size = FACE_SIZE);
// The face as a PNG file, through netpbm's pnmtopng.
void writePngFace(const Face &face, const std::string &path);

// Paints the middle of the window in a colour the face never shows and waits up to seconds for
// the applet to paint over it: its loop has run a pass since. Whether it did.
bool repaintedWithin(Display *display, Window window, double seconds);
