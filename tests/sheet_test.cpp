// SPDX-License-Identifier: GPL-2.0-or-later
// The sprite sheet as libXpm parses it, against the artwork's tables, and the shape mask's bits.
// gtest before X: Xlib's None and Bool macros break its headers.
#include <gtest/gtest.h>

#include "art/enlarge.h"
#include "art/regions.h"
#include "art/sheet.h"
#include "face_model.h"

#include <X11/xpm.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char *const COLOUR_LINES[] = {
    " \tc None",    ".\tc #79BDBF", "+\tc #000000", "@\tc #FFBF50", "#\tc #181818", "$\tc #D0D0D0",
    "%\tc #FFFF00", "&\tc #FFC800", "*\tc #203233", "=\tc #142020", "-\tc #7F1111", ";\tc #FFFFFF",
};

// Parses the compiled-in sheet once for the whole suite into the static image. Every test of the
// fixture reads pixels through at(), so they all see the same parse.
class Sheet : public testing::Test {
  protected:
    // Runs once, before the first Sheet test. The const_cast is needed because the parser's
    // parameter type is char ** and the sheet is an array of const strings.
    static void SetUpTestSuite() {
        ASSERT_EQ(XpmCreateXpmImageFromData(const_cast<char **>(masterSheetXpm), &image, nullptr),
                  XpmSuccess);
    }

    // The pixel's colour as 0xRRGGBB; None would not parse and fails the test.
    static Rgb at(int x, int y) {
        // image.data holds indices into colorTable, row by row, image.width to a row. On this
        // 134-wide sheet, pixel (2,1) is entry 136. c_color is the colour text of that pixel's
        // colour line, such as "#79BDBF".
        const char *c = image.colorTable[image.data[y * image.width + x]].c_color;
        EXPECT_EQ(c[0], '#') << "pixel (" << x << "," << y << ") is " << c;
        // Reads the hex digits after '#': "#79BDBF" becomes 0x79BDBF.
        return static_cast<Rgb>(std::strtoul(c + 1, nullptr, 16));
    }

    // Checks the half-open rectangle [x, x+width) by [y, y+height). A zero width or height checks
    // nothing.
    static void expectRegion(const SheetRegion &r, Rgb colour) {
        for (int y = r.y; y < r.y + r.height; y++)
            for (int x = r.x; x < r.x + r.width; x++)
                EXPECT_EQ(at(x, y), colour) << "(" << x << "," << y << ")";
    }

    // Only cell.x and cell.y are used. Each glyph is six rows of five characters. A '#' expects
    // ink and any other character expects BLACK.
    static void expectGlyph(const SheetRegion &cell, const char *const *rows, Rgb ink) {
        for (int j = 0; j < 6; j++)
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(at(cell.x + i, cell.y + j), rows[j][i] == '#' ? ink : BLACK)
                    << "cell at (" << cell.x << "," << cell.y << ") column " << i << " row " << j;
    }

    static XpmImage image;
};

// The static member needs this definition outside the class.
XpmImage Sheet::image;

// The values line gives width, height, colour count and characters per pixel. So the colour lines
// sit at indices 1 to 12, and the 148 pixel rows at 13 to 160, each 134 characters long.
TEST_F(Sheet, ValuesLineAndColourTable) {
    EXPECT_STREQ(masterSheetXpm[0], "134 148 12 1");
    for (int i = 0; i < 12; i++) EXPECT_STREQ(masterSheetXpm[1 + i], COLOUR_LINES[i]);
    for (int y = 0; y < 148; y++) EXPECT_EQ(std::strlen(masterSheetXpm[13 + y]), 134u) << y;
    EXPECT_EQ(image.width, 134u);
    EXPECT_EQ(image.height, 148u);
    EXPECT_EQ(image.cpp, 1u);
    ASSERT_EQ(image.ncolors, 12u);
    // Each colour carries only a c key: no symbolic, mono, grey or four-level grey key.
    for (unsigned i = 0; i < image.ncolors; i++) {
        const XpmColor &c = image.colorTable[i];
        EXPECT_EQ(c.symbolic, nullptr) << i;
        EXPECT_EQ(c.m_color, nullptr) << i;
        EXPECT_EQ(c.g_color, nullptr) << i;
        EXPECT_EQ(c.g4_color, nullptr) << i;
    }
    // Index 0 is the first colour line, " c None", so no pixel of the sheet is transparent. p %
    // 134 and p / 134 give the pixel's x and y.
    for (unsigned p = 0; p < image.width * image.height; p++)
        ASSERT_NE(image.data[p], 0u) << "transparent pixel at " << p % 134 << "," << p / 134;
}

// The loops cover face pixels 4 to 57 on both axes. Face (4,4), for example, is read from sheet
// (5,69).
TEST_F(Sheet, BackgroundRegionHoldsDiskAndCaption) {
    // Background pixel (x, y) lands on face pixel (x - 1, y - 65).
    for (int fy = 4; fy <= 57; fy++)
        for (int fx = 4; fx <= 57; fx++)
            ASSERT_EQ(at(fx + 1, fy + 65), pictureAt(fx, fy)) << "face (" << fx << "," << fy << ")";
    // Spot checks straight from the tables, in sheet coordinates.
    EXPECT_EQ(at(31, 80), YELLOW); // the single top pixel
    EXPECT_EQ(at(23, 85), YELLOW); // upper belt's left end
    EXPECT_EQ(at(24, 85), AMBER);
    EXPECT_EQ(at(21, 88), AMBER);      // row 23 spans 20-40, all amber
    EXPECT_EQ(at(21, 90), YELLOW);     // middle zone, row 25 from column 20
    EXPECT_EQ(at(41, 90), BLACK);      // ... to 39
    // By the mapping above, sheet (19,117) is face pixel (18,52).
    EXPECT_EQ(at(19, 117), DARK_TEAL); // the colon's middle
    EXPECT_EQ(at(19, 118), DARK_TEAL);
    EXPECT_EQ(at(19, 116), TEAL);
}

TEST_F(Sheet, FaceBorderPanelAndInitialPicture) {
    Face want = loadedFace();
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            ASSERT_EQ(at(x, y), want.at(x, y)) << "(" << x << "," << y << ")";
    // The grey right edge starts at row 5, one below the grey bottom edge's top; the next check
    // keeps (59,4) black.
    for (int y = 5; y <= 59; y++) EXPECT_EQ(at(59, y), GREY);
    for (int x = 4; x <= 59; x++) EXPECT_EQ(at(x, 59), GREY);
    EXPECT_EQ(at(59, 4), BLACK);
    EXPECT_EQ(at(62, 62), TEAL);
    EXPECT_EQ(at(63, 10), BLACK);
    EXPECT_EQ(at(10, 63), BLACK);
    EXPECT_EQ(at(31, 14), YELLOW); // stored disk centred on (31,24)
    EXPECT_EQ(at(13, 51), FAINT);
}

TEST_F(Sheet, SpritesAndBlankStrip) {
    expectRegion(BLANK_STRIP, BLACK);
    expectRegion(SPOT_MARKER, DARK_RED);
    // A 4 by 4 block at (78,88): a white 2 by 2 centre at columns 79-80, rows 89-90, inside a
    // black rim.
    for (int y = 88; y <= 91; y++)
        for (int x = 78; x <= 81; x++) {
            bool centre = x >= 79 && x <= 80 && y >= 89 && y <= 90;
            EXPECT_EQ(at(x, y), centre ? WHITE : BLACK) << "(" << x << "," << y << ")";
        }
}

TEST_F(Sheet, DigitAndLetterGlyphs) {
    // Digit d starts at column 66 + 5d on row 57, so 9 starts at 111 and the point glyph follows
    // at 116.
    for (int d = 0; d < 10; d++) expectGlyph({66 + 5 * d, 57, 5, 6}, DIGIT_GLYPHS[d], ORANGE);
    expectGlyph({116, 57, 5, 6}, POINT_GLYPH_ROWS, ORANGE);
    const struct {
        char letter;
        int column;
    } labels[] = {{'I', 42}, {'E', 22}, {'G', 32}, {'C', 12}};
    for (const auto &l : labels) expectGlyph({l.column, 128, 5, 6}, letterGlyph(l.letter), WHITE);
    // Every cell keeps its fifth column black, and every letter has some ink.
    for (int cell = 0; cell < 11; cell++) expectRegion({70 + 5 * cell, 57, 1, 6}, BLACK);
    for (char c = 'A'; c <= 'Z'; c++) {
        SheetRegion r = letterCell(c);
        expectRegion({r.x + 4, r.y, 1, 6}, BLACK);
        int ink = 0;
        for (int y = r.y; y < r.y + 6; y++)
            for (int x = r.x; x < r.x + 4; x++) ink += at(x, y) == WHITE;
        // At least 8 of the 24 pixels in the first four columns are white.
        EXPECT_GE(ink, 8) << c;
    }
}

// On each axis, each rectangle must start before the other ends. Rectangles that only touch, where
// a.x + a.width == b.x, do not overlap.
bool overlaps(const SheetRegion &a, const SheetRegion &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(SheetRegions, GeometryTheCompositionReliesOn) {
    EXPECT_EQ(digitCell(0).x, 66);
    // The digit strip runs from 66 to 120: eleven cells of five columns. The letter strip runs
    // from 2 to 131: 26 cells of five.
    EXPECT_EQ(POINT_GLYPH.x, digitCell(9).x + 5);
    EXPECT_EQ(POINT_GLYPH.x + POINT_GLYPH.width - 1, 120);
    EXPECT_EQ(letterCell('A').x, 2);
    EXPECT_EQ(letterCell('Z').x + letterCell('Z').width - 1, 131);
    EXPECT_LT(letterCell('Z').x + letterCell('Z').width, SHEET_WIDTH);
    // The last two regions are the digit-and-point strip and the letter strip.
    const SheetRegion sources[] = {BACKGROUND,    BLANK_STRIP,     SPOT_MARKER,
                                   SATELLITE_DOT, {66, 57, 55, 6}, {2, 128, 130, 6}};
    for (const SheetRegion &s : sources) {
        EXPECT_FALSE(overlaps(s, FACE)) << s.x << "," << s.y;
        EXPECT_LE(s.x + s.width, SHEET_WIDTH);
        EXPECT_LE(s.y + s.height, SHEET_HEIGHT);
    }
}

// Rows are eight bytes, 64 pixels. Pixel x is bit x % 8 of byte x / 8, least significant first.
// For example, (59,4) is bit 3 of byte 39.
bool maskBit(int x, int y) {
    return (shapeMask[y * 8 + x / 8] >> (x % 8)) & 1;
}

TEST(ShapeMask, ExactlyThePanelSquare) {
    const struct {
        int x, y;
        bool set;
    } edges[] = {{4, 4, true},  {59, 4, true}, {4, 59, true},   {59, 59, true},
                 {3, 4, false}, {4, 3, false}, {60, 59, false}, {59, 60, false}};
    for (const auto &e : edges) EXPECT_EQ(maskBit(e.x, e.y), e.set) << e.x << "," << e.y;
    // Least significant bit leftmost: the row's first byte sets columns 4-7, its last 56-59.
    EXPECT_EQ(shapeMask[4 * 8 + 0], 0xF0);
    EXPECT_EQ(shapeMask[4 * 8 + 7], 0x0F);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            ASSERT_EQ(maskBit(x, y), x >= 4 && x <= 59 && y >= 4 && y <= 59) << x << "," << y;
}

// The sheet for a larger tile, parsed by libXpm like the one compiled in: the same colours, and
// each pixel of the artwork a block of scale x scale.
TEST_F(Sheet, EnlargedEveryPixelIsABlockOfTheArtwork) {
    for (int scale : {2, 3, 4}) {
        std::vector<std::string> lines = enlargeXpm(masterSheetXpm, scale);
        std::vector<const char *> data;
        // The pointers stay valid only while lines lives unchanged, which holds until the end of
        // this iteration.
        for (const std::string &line : lines) data.push_back(line.c_str());
        XpmImage big;
        ASSERT_EQ(XpmCreateXpmImageFromData(const_cast<char **>(data.data()), &big, nullptr),
                  XpmSuccess);
        EXPECT_EQ(big.width, 134u * scale);
        EXPECT_EQ(big.height, 148u * scale);
        ASSERT_EQ(big.ncolors, 12u);
        for (unsigned i = 0; i < big.ncolors; i++)
            EXPECT_STREQ(big.colorTable[i].c_color, image.colorTable[i].c_color);
        // Big pixel (x,y) comes from artwork pixel (x / scale, y / scale): at scale 3, (7,4) comes
        // from (2,1). Comparing indices also requires the colour table order to be kept.
        for (unsigned y = 0; y < big.height; y++)
            for (unsigned x = 0; x < big.width; x++)
                ASSERT_EQ(big.data[y * big.width + x],
                          image.data[y / scale * image.width + x / scale])
                    << "scale " << scale << " (" << x << "," << y << ")";
        // Releases what the parse allocated for big. The shared image is kept for the other tests.
        XpmFreeXpmImage(&big);
    }
}

TEST(Enlarged, XpmTextOfSeveralCharactersAPixel) {
    // Two pixels of two characters each. At scale 2 the header doubles width and height but keeps
    // the colour and character counts, the colour lines stay as they are, and each pixel row is
    // widened and repeated.
    const char *const small[] = {"2 1 2 2", "aa\tc #000000", "bb\tc #FFFFFF", "aabb"};
    EXPECT_EQ(enlargeXpm(small, 2),
              (std::vector<std::string>{"4 2 2 2", "aa\tc #000000", "bb\tc #FFFFFF", "aaaabbbb",
                                        "aaaabbbb"}));
    const char *const unreadable[] = {"two by one"};
    // A values line that does not parse yields no lines at all.
    EXPECT_TRUE(enlargeXpm(unreadable, 2).empty());
}

TEST(Enlarged, BitmapRowsStayPaddedToWholeBytes) {
    // 3 x 2: "#.#" over ".#.", three times larger: 9 x 6, two bytes a row.
    const unsigned char small[] = {0x05, 0x02};
    // With the least significant bit leftmost, 0x05 is columns 0 and 2. Scaled by three that gives
    // bits 0-2 and 6-8, 0x1C7, stored as 0xC7, 0x01. Column 1 becomes bits 3-5, 0x38. Each row
    // repeats three times.
    EXPECT_EQ(enlargeBitmap(small, 3, 2, 3),
              (std::vector<unsigned char>{0xC7, 0x01, 0xC7, 0x01, 0xC7, 0x01, 0x38, 0x00, 0x38,
                                          0x00, 0x38, 0x00}));
    // The shape at twice the size: the 112 x 112 square at (8, 8) of 128 x 128.
    std::vector<unsigned char> shape = enlargeBitmap(shapeMask, MASK_WIDTH, MASK_HEIGHT, 2);
    // 128 pixels wide is 16 bytes a row, for 128 rows. The panel's 4 to 59 doubles to 8 up to 119.
    ASSERT_EQ(shape.size(), 16u * 128);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++)
            ASSERT_EQ((shape[y * 16 + x / 8] >> (x % 8)) & 1,
                      x >= 8 && x < 120 && y >= 8 && y < 120)
                << x << "," << y;
}

} // namespace
