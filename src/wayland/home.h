// SPDX-License-Identifier: GPL-2.0-or-later
// Inside the Wayland side: its record (the connection and the globals it uses, the outputs, the
// surface, which is made anew when the compositor closes it, and two shared-memory buffers, of
// which a frame goes only into one the compositor has released) and what its files share.
#pragma once

#include "wayland/wayland.h"

#include "art/pixels.h"
#include "art/regions.h"
#include "cmdline/words.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct wl_surface;
struct wl_buffer;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace wayland {

// An output the compositor offers, with its scale and whether the tile is on it.
struct TileOutput {
    wl_output *output;
    std::uint32_t name; // the registry's
    std::string called; // the compositor's name for it, as wlr-randr shows it
    int scale;
    int width, height; // its current mode, in pixels, as its transform turns it; 0 until said
    bool turned;       // a quarter turn, either way
    bool holdsTile;
};

// A buffer and the memory it shares with the compositor.
struct TileBuffer {
    wl_buffer *buffer;
    Argb *pixels;
    int side;  // pixels, 0 while there is none
    bool busy; // attached, not yet released by the compositor
};

struct TileContext {
    wl_display *display;
    wl_registry *registry;
    wl_compositor *compositor;
    wl_shm *shm;
    zwlr_layer_shell_v1 *layerShell;
    std::list<TileOutput> outputs; // each the data of its listener, which must not move
    wl_surface *surface;
    zwlr_layer_surface_v1 *layerSurface;
    TileBuffer buffers[2];
    // Face pixels to a logical pixel (--scale), and where the tile stands: the corner's anchors
    // and the margins from its two edges.
    int scale;
    std::uint32_t anchor;
    int marginX, marginY;
    bool configured; // the compositor has said the surface may show a buffer
    bool closed;     // the compositor closed the surface, which waits for an output to be made anew
    const char *outputName; // --output's, or null for the compositor's choice
    int shownScale;         // the scale of the buffer the surface shows, 0 for none
    bool redraw;            // the surface needs the face again even if the face is unchanged
    bool marginsWarned;     // the line that the margins put the tile off every output is said
    unsigned long composed; // the version of the frame plan on the sheet
    // The sheet, on which each frame is composed, as the X side composes it in the server.
    std::vector<Argb> sheet;
};

extern TileContext tile;

// Called on every pass: a surface that the compositor closed is made anew once an output exists
// to hold it, the one --output names if it does.
void keepHome();
// The layer surface made, with its listeners, and dropped with its buffers.
void makeSurface();
void dropSurface();
// The output --output names, or null while it is not there.
TileOutput *namedOutput();
// Both buffers destroyed, whether the compositor released them or not.
void dropBuffers();
// The scale a buffer is drawn at: the largest of the outputs the tile is on; before the
// compositor has said which, the largest it may go to.
int bufferScale();

} // namespace wayland
