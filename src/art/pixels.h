// SPDX-License-Identifier: GPL-2.0-or-later
// The artwork as pixels in the program's own memory, for a side that composes the face there
// rather than in a server: the sheet as 32-bit ARGB, and the face's picture inside its shape.
#pragma once

#include "art/regions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using Argb = std::uint32_t; // 0xAARRGGBB, alpha premultiplied: 0 is clear

// The sheet of an XPM 3 text whose colours are "None" or "#RRGGBB", row after row; empty when
// the text holds anything else.
std::vector<Argb> decodeSheet(const char *const *xpm);

// One copy of a frame on that sheet (SHEET_WIDTH wide), as the X side makes it in the server.
inline void copySheetPixels(std::vector<Argb> &sheet, const SheetCopy &copy) {
    for (int row = 0; row < copy.from.height; row++)
        std::copy_n(&sheet[(copy.from.y + row) * SHEET_WIDTH + copy.from.x], copy.from.width,
                    &sheet[(copy.to.y + row) * SHEET_WIDTH + copy.to.x]);
}

// The face of the sheet drawn into a square of side 64 x scale pixels, every face pixel a block
// of scale x scale, clear where the shape mask is: the tile as the X side shows it.
void drawFace(const std::vector<Argb> &sheet, const unsigned char *maskBits, int scale, Argb *out);
