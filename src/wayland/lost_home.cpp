// SPDX-License-Identifier: GPL-2.0-or-later
// When the compositor closes the tile's surface, as it does when the tile's output goes: the
// surface made anew once an output exists to hold it.
#include "wayland/home.h"

namespace wayland {

void keepHome() {
    if (!tile.closed) return;
    if (tile.surface) dropSurface();
    // --output's output, or, without it, any: the compositor chooses.
    if (tile.outputs.empty() || (tile.outputName && !namedOutput())) return;
    makeSurface();
}

} // namespace wayland
