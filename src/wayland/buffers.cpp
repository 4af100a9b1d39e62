// SPDX-License-Identifier: GPL-2.0-or-later
// The tile's two buffers in shared memory, and the face drawn into them.
#include "art/sheet.h"
#include "error/fatal.h"
#include "wayland/protocols.h"
#include "wayland/home.h"

#include <sys/mman.h>
#include <unistd.h>

namespace wayland {

namespace {

void released(void *data, wl_buffer *) {
    static_cast<TileBuffer *>(data)->busy = false;
}

const wl_buffer_listener BUFFER_LISTENER = {.release = released};

void dropBuffer(TileBuffer &b) {
    if (b.side == 0) return;
    wl_buffer_destroy(b.buffer);
    munmap(b.pixels, static_cast<size_t>(b.side) * b.side * sizeof(Argb));
    b = {};
}

// A buffer of side x side pixels; the pool and its file go once the buffer holds them.
void makeBuffer(TileBuffer &b, int side) {
    const int stride = side * static_cast<int>(sizeof(Argb));
    const size_t size = static_cast<size_t>(stride) * side;
    const int fd = memfd_create("vandrel-tile", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0)
        fatal("no memory to share with the Wayland compositor");
    void *pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) fatal("no memory to share with the Wayland compositor");
    wl_shm_pool *pool = wl_shm_create_pool(tile.shm, fd, static_cast<int>(size));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, side, side, stride, WL_SHM_FORMAT_ARGB8888);
    wl_buffer_add_listener(b.buffer, &BUFFER_LISTENER, &b);
    wl_shm_pool_destroy(pool);
    close(fd);
    b.pixels = static_cast<Argb *>(pixels);
    b.side = side;
    b.busy = false;
}

// A buffer the compositor has released, of the side wanted; null while both are in its hands.
TileBuffer *freeBuffer(int side) {
    for (TileBuffer &b : tile.buffers) {
        if (b.side != 0 && b.busy) continue;
        if (b.side != side) {
            dropBuffer(b);
            makeBuffer(b, side);
        }
        return &b;
    }
    return nullptr;
}

} // namespace

void dropBuffers() {
    for (TileBuffer &b : tile.buffers) dropBuffer(b);
}

void showFrame(const FramePlan &frame) {
    if (frame.version != tile.composed) {
        for (int i = 0; i < frame.count; i++) copySheetPixels(tile.sheet, frame.copies[i]);
        tile.composed = frame.version;
        tile.redraw = true;
    }
    const int scale = bufferScale();
    if (!tile.surface || !tile.configured || !(tile.redraw || scale != tile.shownScale)) return;
    const int pixelScale = tile.scale * scale;
    TileBuffer *b = freeBuffer(FACE.width * pixelScale);
    if (b == nullptr) return; // still to draw: the compositor's release wakes the next try
    drawFace(tile.sheet, shapeMask, pixelScale, b->pixels);
    wl_surface_set_buffer_scale(tile.surface, scale);
    wl_surface_attach(tile.surface, b->buffer, 0, 0);
    if (wl_surface_get_version(tile.surface) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
        wl_surface_damage_buffer(tile.surface, 0, 0, b->side, b->side);
    else
        wl_surface_damage(tile.surface, 0, 0, FACE.width * tile.scale, FACE.height * tile.scale);
    wl_surface_commit(tile.surface);
    b->busy = true;
    tile.redraw = false;
    tile.shownScale = scale;
}

} // namespace wayland
