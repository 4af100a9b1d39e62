// SPDX-License-Identifier: GPL-2.0-or-later
// The protocol headers that wayland-scanner makes at build time.
#pragma once

#include <wayland-client.h>

// The layer shell's header names a parameter "namespace", which C++ reserves: the name is
// changed for the header alone, which is read as the scanner wrote it.
#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
