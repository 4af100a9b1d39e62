// SPDX-License-Identifier: GPL-2.0-or-later
// The connection to the compositor, the globals the tile needs, the outputs as they come and
// go, the pause that waits on the compositor, and the one line when it goes.
#include "error/fatal.h"
#include "wayland/protocols.h"
#include "wayland/home.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace wayland {

TileContext tile;

namespace {

// The versions asked for: wl_surface.damage_buffer came in 4, wl_output's scale in 2 and its
// name in 4.
constexpr std::uint32_t COMPOSITOR_VERSION = 4;
constexpr std::uint32_t OUTPUT_VERSION = 4;
constexpr std::uint32_t SHM_VERSION = 1;
constexpr std::uint32_t LAYER_SHELL_VERSION = 1;
// No screen has more; a larger scale would only ask for buffers of gigabytes.
constexpr int MAX_OUTPUT_SCALE = 8;

template <typename T>
T *bind(wl_registry *registry, std::uint32_t name, const wl_interface *interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T *>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A quarter turn swaps the mode's sides; the geometry comes before the modes.
void outputGeometry(void *data, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t,
                    const char *, const char *, int32_t transform) {
    static_cast<TileOutput *>(data)->turned = transform % 2 == 1;
}
void outputMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t) {
    TileOutput &o = *static_cast<TileOutput *>(data);
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    o.width = o.turned ? height : width;
    o.height = o.turned ? width : height;
}
void outputDone(void *, wl_output *) {}
// The buffer's scale is chosen again as the next frame is drawn; a change on an output that
// does not hold the tile changes nothing.
void outputScale(void *data, wl_output *, int32_t factor) {
    static_cast<TileOutput *>(data)->scale = std::clamp(factor, 1, MAX_OUTPUT_SCALE);
}
void outputName(void *data, wl_output *, const char *name) {
    static_cast<TileOutput *>(data)->called = name;
}
void outputDescription(void *, wl_output *, const char *) {}
const wl_output_listener OUTPUT_LISTENER = {.geometry = outputGeometry,
                                            .mode = outputMode,
                                            .done = outputDone,
                                            .scale = outputScale,
                                            .name = outputName,
                                            .description = outputDescription};

void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
            std::uint32_t version) {
    TileContext &tile = *static_cast<TileContext *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        tile.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                              COMPOSITOR_VERSION);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        tile.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, SHM_VERSION);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        tile.layerShell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface,
                                                    version, LAYER_SHELL_VERSION);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        wl_output *output =
            bind<wl_output>(registry, name, &wl_output_interface, version, OUTPUT_VERSION);
        TileOutput &o =
            tile.outputs.emplace_back(TileOutput{output, name, "", 1, 0, 0, false, false});
        wl_output_add_listener(output, &OUTPUT_LISTENER, &o);
    }
}

// An output that goes takes its surfaces with it. The compositor should close the tile's, but
// sway 1.10 leaves it on no output, unseen, without a word: the tile that was on it is made anew
// on another (surface.cpp) either way.
void globalRemove(void *data, wl_registry *, std::uint32_t name) {
    TileContext &tile = *static_cast<TileContext *>(data);
    auto gone = std::find_if(tile.outputs.begin(), tile.outputs.end(),
                             [&](const TileOutput &o) { return o.name == name; });
    if (gone == tile.outputs.end()) return;
    if (gone->holdsTile) tile.closed = true;
    if (wl_output_get_version(gone->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(gone->output);
    else
        wl_output_destroy(gone->output);
    tile.outputs.erase(gone);
}

const wl_registry_listener REGISTRY_LISTENER = {.global = global, .global_remove = globalRemove};

// WAYLAND_DISPLAY is set: without it there is no connection to lose.
[[noreturn]] void connectionLost() {
    fatal(std::string("lost the connection to the Wayland compositor ") +
          std::getenv("WAYLAND_DISPLAY"));
}

// libwayland's own lines (a missing XDG_RUNTIME_DIR, a protocol error) would stand beside the
// program's one line, which says what failed.
void quiet(const char *, va_list) {}

} // namespace

Desk connect() {
    // libwayland would try "wayland-0" without it: only a Wayland session has it set.
    const char *named = std::getenv("WAYLAND_DISPLAY");
    if (named == nullptr || *named == '\0') return Desk::NONE;
    wl_log_set_handler_client(quiet);
    tile.display = wl_display_connect(nullptr);
    if (tile.display == nullptr) return Desk::NONE;
    tile.registry = wl_display_get_registry(tile.display);
    wl_registry_add_listener(tile.registry, &REGISTRY_LISTENER, &tile);
    // The globals, then the outputs' scales, which their listeners are told after binding.
    if (wl_display_roundtrip(tile.display) < 0 || wl_display_roundtrip(tile.display) < 0)
        connectionLost();
    if (tile.layerShell && tile.compositor && tile.shm) return Desk::LAYER_SHELL;
    // The face goes to X: nothing of this connection stays.
    for (const TileOutput &o : tile.outputs) wl_output_destroy(o.output);
    // Only the proxy: the request to destroy came in version 3, and this one is bound at 1.
    if (tile.layerShell) wl_proxy_destroy(reinterpret_cast<wl_proxy *>(tile.layerShell));
    if (tile.shm) wl_shm_destroy(tile.shm);
    if (tile.compositor) wl_compositor_destroy(tile.compositor);
    wl_registry_destroy(tile.registry);
    wl_display_disconnect(tile.display);
    tile = TileContext{};
    return Desk::NO_LAYER_SHELL;
}

void waitForNext(int milliseconds) {
    // Sent first, so that the compositor has the pass's requests while the applet waits.
    while (wl_display_prepare_read(tile.display) != 0)
        if (wl_display_dispatch_pending(tile.display) < 0) connectionLost();
    if (wl_display_flush(tile.display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(tile.display);
        connectionLost();
    }
    pollfd ready = {wl_display_get_fd(tile.display), POLLIN, 0};
    if (poll(&ready, 1, milliseconds) > 0) {
        // A closed socket reads as nothing, which libwayland takes for the compositor's end.
        if (wl_display_read_events(tile.display) < 0) connectionLost();
    } else {
        wl_display_cancel_read(tile.display);
    }
}

void takeEvents() {
    if (wl_display_dispatch_pending(tile.display) < 0) connectionLost();
    keepHome();
}

} // namespace wayland
