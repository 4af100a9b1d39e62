// SPDX-License-Identifier: GPL-2.0-or-later
#include "pictures.h"
#include "waiting.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// XQueryColor is a round trip to the server, so each distinct pixel value is looked up once and
// then served from known for every later pixel that has it.
Face readFace(Display *display, Drawable drawable, int x, int y, int size) {
    XImage *image = XGetImage(display, drawable, x, y, size, size, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("XGetImage failed");
    // Colours are looked up in the default screen's default colormap, whatever colormap the
    // drawable uses.
    Colormap colormap = DefaultColormap(display, DefaultScreen(display));
    std::map<unsigned long, Rgb> known;
    Face face(size);
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            unsigned long pixel = XGetPixel(image, i, j);
            auto it = known.find(pixel);
            if (it == known.end()) {
                XColor c;
                c.pixel = pixel;
                XQueryColor(display, colormap, &c);
                // XColor channels are 16 bits wide; the top 8 bits of each make 0xRRGGBB, so red
                // 0xffff, green 0x8000 and blue 0 give 0xff8000.
                Rgb rgb = (c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8);
                it = known.emplace(pixel, rgb).first;
            }
            face.at(i, j) = it->second;
        }
    XDestroyImage(image);
    return face;
}

// Only a binary P6 image with 8-bit channels (maximum 255) is read, and the whole square must lie
// inside it, or this throws.
Face readPngFace(const std::string &path, int x, int y, int size) {
    std::string command = "pngtopnm '" + path + "'";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run pngtopnm");
    int width = 0, height = 0, maximum = 0;
    if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maximum) != 3 || maximum != 255 ||
        x < 0 || y < 0 || width < x + size || height < y + size) {
        pclose(pipe);
        throw std::runtime_error("no square of " + std::to_string(size) + " at " +
                                 std::to_string(x) + "," + std::to_string(y) + " in " + path);
    }
    std::fgetc(pipe); // the single white space after the header
    // The whole image is read, although only the square is kept.
    std::vector<unsigned char> rgb(3u * width * height);
    size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
    pclose(pipe);
    if (got != rgb.size()) throw std::runtime_error("short PNG: " + path);
    Face face(size);
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            // Three bytes a pixel, row by row: with width 100, x 10, y 5 and i = j = 0, the pixel
            // starts at byte 3 × (5 × 100 + 10) = 1530.
            const unsigned char *p = &rgb[3u * ((y + j) * width + x + i)];
            face.at(i, j) = p[0] << 16 | p[1] << 8 | p[2];
        }
    return face;
}

// Writes a P6 header, then three bytes for each pixel in the order of face.pixels; the bits above
// 24 are not written.
void writePngFace(const Face &face, const std::string &path) {
    const std::string command = "pnmtopng >'" + path + "'";
    FILE *pipe = popen(command.c_str(), "w");
    if (!pipe) throw std::runtime_error("cannot run pnmtopng");
    std::fprintf(pipe, "P6 %d %d 255\n", face.size, face.size);
    for (Rgb c : face.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(c >> 16),
                                      static_cast<unsigned char>(c >> 8),
                                      static_cast<unsigned char>(c)};
        std::fwrite(rgb, 1, 3, pipe);
    }
    // pclose gives the shell's exit status, so a pnmtopng that fails, for instance on a path it
    // cannot create, throws here.
    if (pclose(pipe) != 0) throw std::runtime_error("cannot write " + path);
}

// XGetImage fails on an area outside the root window, so a full square shifted back inside the
// screen is read, and only its visible part is copied.
Face screenAt(Display *display, int x, int y, int size) {
    Face face(size);
    // OFF_SCREEN is above 24 bits, so it can never equal a colour that was read.
    for (Rgb &p : face.pixels) p = OFF_SCREEN;
    const int width = DisplayWidth(display, 0), height = DisplayHeight(display, 0);
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + size, width), bottom = std::min(y + size, height);
    // A square that lies wholly off the screen stays all OFF_SCREEN, and nothing is read.
    if (left >= right || top >= bottom) return face;
    Face inside = readFace(display, DefaultRootWindow(display), std::min(left, width - size),
                           std::min(top, height - size), size);
    // With width 640, x 600 and size 64, the read starts at 576, so dx is −24 and face column i
    // takes inside column i + 24, which is screen column 600 + i, for i from 0 to 39.
    const int dx = std::min(left, width - size) - x, dy = std::min(top, height - size) - y;
    for (int j = top - y; j < bottom - y; j++)
        for (int i = left - x; i < right - x; i++) face.at(i, j) = inside.at(i - dx, j - dy);
    return face;
}

std::string faceWithin(Display *display, Window window, const Face &want, double seconds) {
    // Stays "never shown" when the window is not viewable during any poll; otherwise it holds what
    // the last poll found.
    std::string difference = "never shown";
    waitUntil(seconds, [&] {
        XWindowAttributes a;
        // XGetImage on a window that is not viewable is an error, so the map state is checked
        // before each read.
        if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
        difference = firstPanelDifference(readFace(display, window, 0, 0, want.size), want);
        return difference.empty();
    });
    return difference;
}

bool repaintedWithin(Display *display, Window window, double seconds) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return false;
    XColor green = {};
    green.green = 0xffff;
    green.flags = DoRed | DoGreen | DoBlue;
    // The colour found nearest to pure green is used, and the comparison below is by pixel value,
    // not by colour.
    XAllocColor(display, a.colormap, &green);
    XGCValues values;
    values.foreground = green.pixel;
    GC gc = XCreateGC(display, window, GCForeground, &values);
    // The disk's middle: inside the shape at any scale.
    const int x = a.width / 2 - 2, y = a.height / 2 - 2;
    XFillRectangle(display, window, gc, x, y, 4, 4);
    XFreeGC(display, gc);
    // XSync makes the fill reach the server before polling begins, so only a paint that comes
    // after it can clear the square.
    XSync(display, False);
    return waitUntil(seconds, [&] {
        XImage *image = XGetImage(display, window, x, y, 4, 4, AllPlanes, ZPixmap);
        if (!image) return false;
        bool painted = true;
        for (int j = 0; j < 4; j++)
            for (int i = 0; i < 4; i++) painted = painted && XGetPixel(image, i, j) != green.pixel;
        XDestroyImage(image);
        return painted;
    });
}
