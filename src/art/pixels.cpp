// SPDX-License-Identifier: GPL-2.0-or-later
#include "art/pixels.h"
#include "art/sheet.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// The alpha byte, ORed over the 24-bit RGB that is read from the colour line.
constexpr Argb OPAQUE = 0xFF000000;

// "#RRGGBB" as an opaque pixel, "None" as a clear one; false for anything else.
bool readColour(std::string_view value, Argb &pixel) {
    if (value == "None") {
        // With premultiplied alpha, a clear pixel is all zeros.
        pixel = 0;
        return true;
    }
    unsigned rgb = 0;
    if (value.size() != 7 || value[0] != '#') return false;
    // Exactly six hex digits must be consumed; "#12G456" stops early at G and is refused.
    const auto [end, error] = std::from_chars(value.data() + 1, value.data() + 7, rgb, 16);
    if (error != std::errc() || end != value.data() + 7) return false;
    pixel = OPAQUE | rgb;
    return true;
}

} // namespace

std::vector<Argb> decodeSheet(const char *const *xpm) {
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 ||
        width != SHEET_WIDTH || height != SHEET_HEIGHT || perPixel != 1 || colours < 1 ||
        colours > 256)
        return {};
    // Indexed by the symbol's byte value; a symbol that no colour line defines reads as 0, clear.
    Argb table[256] = {};
    for (int i = 1; i <= colours; i++) {
        // "<symbol><tab>c <value>"
        const std::string_view line = xpm[i];
        // Takes a one-character symbol, a tab or space, then "c ". A repeated symbol keeps its
        // last colour.
        if (line.size() < 4 || (line[1] != '\t' && line[1] != ' ') || line.substr(2, 2) != "c " ||
            !readColour(line.substr(4), table[static_cast<unsigned char>(line[0])]))
            return {};
    }
    std::vector<Argb> sheet(width * height);
    for (int y = 0; y < height; y++) {
        const char *row = xpm[1 + colours + y];
        // With one character per pixel, each row must be exactly width characters long.
        if (std::strlen(row) != static_cast<size_t>(width)) return {};
        for (int x = 0; x < width; x++)
            sheet[y * width + x] = table[static_cast<unsigned char>(row[x])];
    }
    return sheet;
}

void drawFace(const std::vector<Argb> &sheet, const unsigned char *maskBits, int scale, Argb *out) {
    const int side = FACE.width * scale;
    for (int y = 0; y < side; y++) {
        const int faceY = FACE.y + y / scale;
        // Each mask row is MASK_WIDTH / 8 bytes, and y / scale picks the face row that this output
        // row enlarges.
        const unsigned char *maskRow = maskBits + (y / scale) * (MASK_WIDTH / 8);
        for (int x = 0; x < side; x++) {
            const int faceX = x / scale;
            const bool shown = (maskRow[faceX / 8] >> (faceX % 8)) & 1;
            // Output rows are side pixels apart; a pixel outside the mask becomes clear.
            out[y * side + x] = shown ? sheet[faceY * SHEET_WIDTH + FACE.x + faceX] : 0;
        }
    }
}
