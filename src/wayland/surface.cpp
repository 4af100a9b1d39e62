// SPDX-License-Identifier: GPL-2.0-or-later
// The tile's surface: a layer surface in the top layer, at a corner of the output the compositor
// chooses, made anew when the compositor closes it.
#include "art/sheet.h"
#include "error/fatal.h"
#include "wayland/protocols.h"
#include "wayland/home.h"

#include <algorithm>
#include <string>

namespace wayland {

namespace {

// A dock tile's place: above the windows, below what is full screen, never in the way.
constexpr std::uint32_t TILE_LAYER = ZWLR_LAYER_SHELL_V1_LAYER_TOP;
constexpr const char *TILE_NAMESPACE = "vandrel";
constexpr std::uint32_t DEFAULT_ANCHOR =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

void entered(void *data, wl_surface *, wl_output *output) {
    for (TileOutput &o : static_cast<TileContext *>(data)->outputs)
        if (o.output == output) o.holdsTile = true;
}

void left(void *data, wl_surface *, wl_output *output) {
    for (TileOutput &o : static_cast<TileContext *>(data)->outputs)
        if (o.output == output) o.holdsTile = false;
}

// Whether the tile, at its corner and margins, lies within the output's logical pixels; an
// output whose size is not known yet is given the benefit of the doubt.
bool fitsOn(const TileOutput &o) {
    const int side = FACE.width * tile.scale;
    return o.width == 0 ||
           (tile.marginX + side <= o.width / o.scale && tile.marginY + side <= o.height / o.scale);
}

// A compositor puts a surface whose margins pass the output's edges beyond them, unseen, and
// says nothing: the program says it, once.
void warnIfOffEveryOutput() {
    if (tile.marginsWarned) return;
    const TileOutput *named = namedOutput();
    bool fits = false;
    for (const TileOutput &o : tile.outputs) fits = fits || ((!named || &o == named) && fitsOn(o));
    if (fits || tile.outputs.empty()) return;
    const bool right = tile.anchor & ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    const bool bottom = tile.anchor & ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
    warn(std::string("-geometry ") + (right ? "-" : "+") + std::to_string(tile.marginX) +
         (bottom ? "-" : "+") + std::to_string(tile.marginY) +
         " puts the tile beyond the edges of " +
         (named ? "the output " + named->called : std::string("every output")) +
         ": it cannot be seen");
    tile.marginsWarned = true;
}

// Set by name on a listener value-initialized first: libwayland 1.22 added events, which the
// compositor sends only from version 6, where the surface is not bound, and which the headers
// of Debian 12 do not name.
wl_surface_listener surfaceListener() {
    wl_surface_listener listener = {};
    listener.enter = entered;
    listener.leave = left;
    return listener;
}
const wl_surface_listener SURFACE_LISTENER = surfaceListener();

void configured(void *data, zwlr_layer_surface_v1 *surface, std::uint32_t serial, std::uint32_t,
                std::uint32_t) {
    TileContext &t = *static_cast<TileContext *>(data);
    // The size is the tile's own, whatever the compositor suggests.
    zwlr_layer_surface_v1_ack_configure(surface, serial);
    t.configured = true;
    // A surface that shows the face already keeps its buffer: the acknowledgement goes with a
    // commit of its own.
    if (t.shownScale != 0)
        wl_surface_commit(t.surface);
    else
        t.redraw = true;
    warnIfOffEveryOutput();
}

void closed(void *data, zwlr_layer_surface_v1 *) {
    static_cast<TileContext *>(data)->closed = true;
}

const zwlr_layer_surface_v1_listener LAYER_SURFACE_LISTENER = {.configure = configured,
                                                               .closed = closed};

} // namespace

TileOutput *namedOutput() {
    for (TileOutput &o : tile.outputs)
        if (tile.outputName && o.called == tile.outputName) return &o;
    return nullptr;
}

void makeSurface() {
    tile.surface = wl_compositor_create_surface(tile.compositor);
    wl_surface_add_listener(tile.surface, &SURFACE_LISTENER, &tile);
    // An empty input region: a click on the tile goes to the window beneath.
    wl_region *nothing = wl_compositor_create_region(tile.compositor);
    wl_surface_set_input_region(tile.surface, nothing);
    wl_region_destroy(nothing);
    const TileOutput *named = namedOutput();
    tile.layerSurface = zwlr_layer_shell_v1_get_layer_surface(
        tile.layerShell, tile.surface, named ? named->output : nullptr, TILE_LAYER, TILE_NAMESPACE);
    zwlr_layer_surface_v1_add_listener(tile.layerSurface, &LAYER_SURFACE_LISTENER, &tile);
    const std::uint32_t side = FACE.width * tile.scale;
    zwlr_layer_surface_v1_set_size(tile.layerSurface, side, side);
    zwlr_layer_surface_v1_set_anchor(tile.layerSurface, tile.anchor);
    const bool right = tile.anchor & ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    const bool bottom = tile.anchor & ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
    zwlr_layer_surface_v1_set_margin(tile.layerSurface, bottom ? 0 : tile.marginY,
                                     right ? tile.marginX : 0, bottom ? tile.marginY : 0,
                                     right ? 0 : tile.marginX);
    zwlr_layer_surface_v1_set_exclusive_zone(tile.layerSurface, 0);
    zwlr_layer_surface_v1_set_keyboard_interactivity(tile.layerSurface, 0);
    // The first commit carries no buffer: the compositor answers it with a configure.
    wl_surface_commit(tile.surface);
    tile.configured = false;
    tile.closed = false;
}

void dropSurface() {
    zwlr_layer_surface_v1_destroy(tile.layerSurface);
    wl_surface_destroy(tile.surface);
    // The buffers go with it: a compositor need not release what a closed surface showed.
    dropBuffers();
    tile.layerSurface = nullptr;
    tile.surface = nullptr;
    for (TileOutput &o : tile.outputs) o.holdsTile = false;
    tile.shownScale = 0;
}

void makeTile(int scale, const Position *place, const char *outputName) {
    tile.sheet = decodeSheet(masterSheetXpm);
    if (tile.sheet.empty()) fatal("the sprite sheet cannot be read to draw the tile");
    tile.scale = scale;
    tile.outputName = outputName;
    if (outputName && !namedOutput()) {
        std::string called;
        for (const TileOutput &o : tile.outputs)
            if (!o.called.empty()) called += (called.empty() ? "" : ", ") + o.called;
        fatal(std::string("no output is called ") + outputName + " on this compositor" +
              (called.empty() ? " (it names none)" : " (there are " + called + ")"));
    }
    // As X places the -w window: a minus counts from the right or the bottom edge.
    tile.anchor = DEFAULT_ANCHOR;
    tile.marginX = tile.marginY = 0;
    if (place) {
        tile.anchor = (place->fromRight ? ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT
                                        : ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT) |
                      (place->fromBottom ? ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
                                         : ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP);
        tile.marginX = place->x;
        tile.marginY = place->y;
    }
    makeSurface();
}

// Drawn at the largest scale it may be shown at, never enlarged by the compositor.
int bufferScale() {
    int held = 0, all = 1;
    for (const TileOutput &o : tile.outputs) {
        if (o.holdsTile) held = std::max(held, o.scale);
        all = std::max(all, o.scale);
    }
    if (held != 0) return held;
    const TileOutput *named = namedOutput();
    return named ? named->scale : all;
}

} // namespace wayland
