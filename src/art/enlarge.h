// SPDX-License-Identifier: GPL-2.0-or-later
// The artwork for a larger tile: every pixel an N x N block. Made once at start-up from the
// compiled-in data, so that a larger frame is still composed and shown by copies alone.
#pragma once

#include <string>
#include <vector>

// XPM 3 text with every pixel repeated scale times across and every row scale times down; the
// colour lines stay as they are. Empty when the values line cannot be read.
std::vector<std::string> enlargeXpm(const char *const *xpm, int scale);

// An X bitmap (rows padded to whole bytes, least significant bit leftmost) enlarged the same way,
// in the same layout: (width x scale) by (height x scale).
std::vector<unsigned char> enlargeBitmap(const unsigned char *bits, int width, int height,
                                         int scale);
