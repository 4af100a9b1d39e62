// SPDX-License-Identifier: GPL-2.0-or-later
#include "face_model.h"

#include <cstdio>

namespace {

// One row of the disk, from the column first to the column last inclusive. belt picks the colours
// diskAt gives it: CAP is all yellow, FULL is all amber, and ENDS is amber inside with its two end
// pixels yellow.
struct DiskRow {
    int row, first, last;
    enum { CAP, ENDS, FULL } belt;
};

// Rows 15 to 34, each listed once, so diskAt's linear scan meets at most one entry for a given y.
const DiskRow DISK[] = {
    {15, 30, 30, DiskRow::CAP},  {16, 26, 34, DiskRow::CAP},  {17, 24, 35, DiskRow::CAP},
    {18, 23, 37, DiskRow::CAP},  {19, 22, 37, DiskRow::CAP},  {20, 22, 38, DiskRow::ENDS},
    {21, 21, 39, DiskRow::ENDS}, {22, 21, 39, DiskRow::FULL}, {23, 20, 40, DiskRow::FULL},
    {24, 21, 39, DiskRow::CAP},  {25, 20, 39, DiskRow::CAP},  {26, 21, 39, DiskRow::CAP},
    {27, 20, 40, DiskRow::FULL}, {28, 21, 39, DiskRow::FULL}, {29, 21, 39, DiskRow::ENDS},
    {30, 22, 38, DiskRow::ENDS}, {31, 22, 37, DiskRow::CAP},  {32, 23, 37, DiskRow::CAP},
    {33, 24, 35, DiskRow::CAP},  {34, 26, 34, DiskRow::CAP},
};

// Caption "DST:", rows 50-54: 't' teal, 'd' dark teal, from column 5.
const char *const CAPTION[] = {
    "ttt..ttt.ttt..", "t..t.t....t..t", "t..t.ttt..t..d", "t..t...t..t..d", "ttt..ttt..t..t",
};
// The caption's top-left on the face. With five rows of fourteen characters it covers columns 5-18
// and rows 50-54.
constexpr int CAPTION_X = 5, CAPTION_Y = 50;

// Label glyphs in the same '#'/'.' rows as DIGIT_GLYPHS, reached only through letterGlyph.
Glyph LETTER_I = {"###..", ".#...", ".#...", ".#...", ".#...", "###.."};
Glyph LETTER_E = {"####.", "#....", "###..", "#....", "#....", "####."};
Glyph LETTER_G = {".##..", "#..#.", "#....", "#.##.", "#..#.", ".###."};
Glyph LETTER_C = {".##..", "#..#.", "#....", "#....", "#..#.", ".##.."};

// Looks up row y and tests x against its span. For row 20 (ENDS, 22 to 38), x=22 is yellow, x=30
// is amber and x=39 is black.
Rgb diskAt(int x, int y) {
    for (const DiskRow &d : DISK) {
        if (d.row != y || x < d.first || x > d.last) continue;
        if (d.belt == DiskRow::FULL) return AMBER;
        if (d.belt == DiskRow::ENDS && x != d.first && x != d.last) return AMBER;
        return YELLOW;
    }
    return BLACK;
}

// Maps face coordinates into the caption table. (5,50) reads CAPTION[0][0], 't', giving teal;
// (18,52) reads CAPTION[2][13], 'd', giving dark teal. Anything outside the 14x5 block is black.
Rgb captionAt(int x, int y) {
    int cx = x - CAPTION_X, cy = y - CAPTION_Y;
    if (cy < 0 || cy >= 5 || cx < 0 || cx >= 14) return BLACK;
    char c = CAPTION[cy][cx];
    return c == 't' ? TEAL : c == 'd' ? DARK_TEAL : BLACK;
}

// Border teal, column 63 and row 63 black, black panel with its light-grey right and bottom edge.
Face frameOnly() {
    Face f;
    for (int y = 0; y < FACE_SIZE; y++)
        for (int x = 0; x < FACE_SIZE; x++) {
            // The border is four pixels deep on every side: columns and rows 0-3 and 60-63.
            bool border = x < 4 || y < 4 || x > 59 || y > 59;
            Rgb c = border ? TEAL : BLACK;
            // Applied after the border, so the last column and row are black even where the border
            // would be teal.
            if (x == 63 || y == 63) c = BLACK;
            // Column 59 and row 59 lie inside the border test, so the grey edge replaces panel
            // black rather than teal.
            if ((x == 59 && y >= 5 && y <= 59) || (y == 59 && x >= 4 && x <= 59)) c = GREY;
            f.at(x, y) = c;
        }
    return f;
}

} // namespace

// Six rows of five columns, indexed by digit value; paintDistance picks one with c - '0'.
Glyph DIGIT_GLYPHS[10] = {
    {".#...", "#.#..", "#.#..", "#.#..", "#.#..", ".#..."},
    {".#...", "##...", ".#...", ".#...", ".#...", "###.."},
    {".##..", "#..#.", "...#.", "..#..", ".#...", "####."},
    {"####.", "...#.", ".##..", "...#.", "#..#.", ".##.."},
    {"..#..", ".##..", "#.#..", "####.", "..#..", "..#.."},
    {"####.", "#....", "###..", "...#.", "#..#.", ".##.."},
    {".##..", "#....", "###..", "#..#.", "#..#.", ".##.."},
    {"####.", "...#.", "..#..", "..#..", ".#...", ".#..."},
    {".##..", "#..#.", ".##..", "#..#.", "#..#.", ".##.."},
    {".##..", "#..#.", "#..#.", ".###.", "...#.", ".##.."},
};
// Drawn by paintDistance for every non-digit character, not only '.'.
Glyph POINT_GLYPH_ROWS = {".....", ".....", ".....", ".....", ".##..", ".##.."};

// Any capital other than I, E or G falls to C.
const char *const *letterGlyph(char capital) {
    switch (capital) {
    case 'I':
        return LETTER_I;
    case 'E':
        return LETTER_E;
    case 'G':
        return LETTER_G;
    default:
        return LETTER_C;
    }
}

// The disk wins where both would colour a pixel; the caption shows only where the disk leaves
// black.
Rgb pictureAt(int x, int y) {
    Rgb disk = diskAt(x, y);
    return disk != BLACK ? disk : captionAt(x, y);
}

// Copies the picture from columns and rows 4-57. Disk pixels move right one and up one, so (30,15)
// lands at (31,14); caption pixels move right one only.
Face loadedFace() {
    Face f = frameOnly();
    // The stored picture stands one column right, its disk one row up, with two stray pixels.
    for (int y = 4; y <= 57; y++)
        for (int x = 4; x <= 57; x++) {
            Rgb c = diskAt(x, y);
            if (c != BLACK) f.at(x + 1, y - 1) = c;
            c = captionAt(x, y);
            if (c != BLACK) f.at(x + 1, y) = c;
        }
    // Set after the copy, so these two pixels override whatever the shifted picture put there.
    f.at(8, 50) = BLACK;
    f.at(13, 51) = FAINT;
    return f;
}

// Only columns and rows 4-57 are overwritten, so columns and rows 58-59 keep the frame's black and
// grey.
Face backgroundFace() {
    Face f = frameOnly();
    for (int y = 4; y <= 57; y++)
        for (int x = 4; x <= 57; x++) f.at(x, y) = pictureAt(x, y);
    return f;
}

// Clips every pixel to the face, so a rectangle running off an edge paints only its inside part; a
// width or height of zero or less paints nothing.
void paintRect(Face &face, int x, int y, int width, int height, Rgb colour) {
    for (int j = y; j < y + height; j++)
        for (int i = x; i < x + width; i++)
            if (i >= 0 && j >= 0 && i < face.size && j < face.size) face.at(i, j) = colour;
}

// Paints the whole 5x6 cell, with '.' as black, so a glyph also clears what lay beneath it. rows
// needs six strings of at least five characters.
void paintGlyph(Face &face, const char *const *rows, int x, int y, Rgb ink) {
    for (int j = 0; j < 6; j++)
        for (int i = 0; i < 5; i++)
            paintRect(face, x + i, y + j, 1, 1, rows[j][i] == '#' ? ink : BLACK);
}

// A 4x3 block over rows 28-30, starting at column.
void paintMarker(Face &face, int column) {
    paintRect(face, column, 28, 4, 3, DARK_RED);
}

// Two 7x18 black bands over columns 14-20 and 41-47, rows 15-32, painted after the marker.
void paintStrips(Face &face) {
    paintRect(face, 14, 15, 7, 18, BLACK);
    paintRect(face, 41, 15, 7, 18, BLACK);
}

// A 4x4 black square with a 2x2 white centre at (x+1, y+1).
void paintDot(Face &face, int x, int y) {
    paintRect(face, x, y, 4, 4, BLACK);
    paintRect(face, x + 1, y + 1, 2, 2, WHITE);
}

// The label sits at row 6, in the dot's own column.
void paintLabel(Face &face, char capital, int x) {
    paintGlyph(face, letterGlyph(capital), x, 6, WHITE);
}

// At most seven characters, five columns apart from column 22, so they reach column 56. In
// "4.62145" the '4' is drawn at 22 and the point glyph at 27.
void paintDistance(Face &face, const std::string &text) {
    for (size_t k = 0; k < text.size() && k < 7; k++) {
        char c = text[k];
        const char *const *rows = c >= '0' && c <= '9' ? DIGIT_GLYPHS[c - '0'] : POINT_GLYPH_ROWS;
        paintGlyph(face, rows, 22 + 5 * static_cast<int>(k), 50, ORANGE);
    }
}

// The order of painting decides overlaps: strips cover the marker, dots and labels cover both, and
// the distance, painted last, covers anything in its rows.
Face composedFace(int markerColumn, std::initializer_list<SatelliteMark> satellites,
                  const std::string &distance) {
    Face f = backgroundFace();
    if (markerColumn >= 0) paintMarker(f, markerColumn);
    paintStrips(f);
    for (const SatelliteMark &s : satellites) {
        paintDot(f, s.x, s.y);
        paintLabel(f, s.letter, s.x);
    }
    paintDistance(f, distance);
    return f;
}

Face millenniumFace() {
    return composedFace(30, {{43, 28, 'I'}, {37, 34, 'E'}}, "4.62145");
}

Face newYearFace() {
    return composedFace(-1, {}, "4.48114");
}

// Each output pixel samples face at (x / scale, y / scale); at scale 2, (5,3) reads (2,1).
Face enlarged(const Face &face, int scale) {
    Face big(face.size * scale);
    for (int y = 0; y < big.size; y++)
        for (int x = 0; x < big.size; x++) big.at(x, y) = face.at(x / scale, y / scale);
    return big;
}

// Compares only the panel, columns and rows 4-59 times the scale, scanning row by row. The first
// mismatch reported is therefore the topmost, then the leftmost. Pictures of different sizes are
// reported before any pixel is compared.
std::string firstPanelDifference(const Face &got, const Face &want) {
    if (got.size != want.size)
        return "a picture " + std::to_string(got.size) + " pixels wide, not " +
               std::to_string(want.size);
    const int scale = want.size / FACE_SIZE;
    for (int y = 4 * scale; y < 60 * scale; y++)
        for (int x = 4 * scale; x < 60 * scale; x++)
            if (got.at(x, y) != want.at(x, y)) {
                char text[80];
                std::snprintf(text, sizeof text, "(%d,%d) got 0x%06X want 0x%06X", x, y,
                              got.at(x, y), want.at(x, y));
                return text;
            }
    return "";
}
