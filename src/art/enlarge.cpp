// SPDX-License-Identifier: GPL-2.0-or-later
#include "art/enlarge.h"

#include <cstdio>
#include <string_view>

std::vector<std::string> enlargeXpm(const char *const *xpm, int scale) {
    int width, height, colours, perPixel;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        width < 1 || height < 1 || colours < 1 || perPixel < 1 || scale < 1)
        return {};
    std::vector<std::string> lines;
    // Room for the values line, the colour lines and every enlarged pixel row, each source row
    // appearing scale times.
    lines.reserve(1 + colours + static_cast<size_t>(height) * scale);
    // A hotspot or extensions would follow; the sheet has neither, and they are not carried over.
    lines.push_back(std::to_string(width * scale) + " " + std::to_string(height * scale) + " " +
                    std::to_string(colours) + " " + std::to_string(perPixel));
    // The colour lines are copied as they are, since enlarging changes only how often each symbol
    // appears, not what it means.
    for (int i = 1; i <= colours; i++) lines.emplace_back(xpm[i]);
    for (int y = 0; y < height; y++) {
        std::string_view row = xpm[1 + colours + y];
        std::string wide;
        wide.reserve(row.size() * scale);
        // Steps one pixel (perPixel characters) at a time, dropping a trailing partial pixel; with
        // scale 2 and perPixel 1, the row "ab" becomes "aabb".
        for (size_t x = 0; x + perPixel <= row.size(); x += perPixel)
            for (int k = 0; k < scale; k++) wide.append(row.substr(x, perPixel));
        for (int k = 0; k < scale; k++) lines.push_back(wide);
    }
    return lines;
}

std::vector<unsigned char> enlargeBitmap(const unsigned char *bits, int width, int height,
                                         int scale) {
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes, and at scale 3 its 30 pixels
    // take 4.
    const int rowBytes = (width + 7) / 8, wideRowBytes = (width * scale + 7) / 8;
    // Zero-filled, so only set bits need writing and the padding bits stay clear.
    std::vector<unsigned char> wide(static_cast<size_t>(wideRowBytes) * height * scale, 0);
    for (int y = 0; y < height * scale; y++)
        for (int x = 0; x < width * scale; x++) {
            // Integer division maps each output pixel back to its source pixel: at scale 2, x 5
            // reads fromX 2.
            const int fromX = x / scale, fromY = y / scale;
            // Bit fromX % 8 of its byte, since the least significant bit is the leftmost pixel.
            if (bits[fromY * rowBytes + fromX / 8] >> (fromX % 8) & 1)
                wide[y * wideRowBytes + x / 8] |= 1 << (x % 8);
        }
    return wide;
}
