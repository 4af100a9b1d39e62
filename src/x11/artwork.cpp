// SPDX-License-Identifier: GPL-2.0-or-later
// The artwork in the server: colours, the sheet pixmap and the shape bitmap, at the tile's scale.
#include "art/enlarge.h"
#include "art/sheet.h"
#include "x11/home.h"
#include "error/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace x11 {

namespace {

constexpr unsigned SHEET_CLOSENESS = 40000; // per RGB component, of 65535

} // namespace

unsigned long lookupColor(const char *name) {
    XWindowAttributes attributes;
    XGetWindowAttributes(dock.display, dock.rootWindow, &attributes);
    XColor color = {};
    // An unparsable name would leave the components unset; pixel 0 is the documented fallback.
    if (!XParseColor(dock.display, attributes.colormap, name, &color)) return 0;
    color.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(dock.display, attributes.colormap, &color);
    return color.pixel;
}

void loadSheet(const char *const *sheetXpm) {
    // The enlarged text lives only for the load: the server keeps the pixels.
    std::vector<std::string> enlarged;
    std::vector<const char *> lines;
    if (dock.scale > 1) {
        enlarged = enlargeXpm(sheetXpm, dock.scale);
        // Drawn at 1x, the face would fill a corner of the larger window.
        if (enlarged.empty())
            fatal("the sprite sheet cannot be read to draw it " + std::to_string(dock.scale) +
                  " times larger");
        for (const std::string &line : enlarged) lines.push_back(line.c_str());
        sheetXpm = lines.data();
    }
    XpmAttributes &a = dock.sheetAttributes;
    a.exactColors = False;
    a.closeness = SHEET_CLOSENESS;
    a.valuemask = XpmSize | XpmReturnPixels | XpmReturnExtensions | XpmExactColors | XpmCloseness;
    int status =
        XpmCreatePixmapFromData(dock.display, dock.rootWindow, const_cast<char **>(sheetXpm),
                                &dock.masterSheet, nullptr, &a);
    if (status != XpmSuccess) {
        // Said as X programs of old said it, without the program's name.
        stop("Not enough free colorcells.");
    }
}

void makeShapeBitmap() {
    const int s = dock.scale;
    const std::vector<unsigned char> shape = enlargeBitmap(shapeMask, MASK_WIDTH, MASK_HEIGHT, s);
    dock.shapeBitmap = XCreateBitmapFromData(dock.display, dock.mainWindow,
                                             reinterpret_cast<const char *>(shape.data()),
                                             MASK_WIDTH * s, MASK_HEIGHT * s);
}

} // namespace x11
