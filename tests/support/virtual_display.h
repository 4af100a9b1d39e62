// SPDX-License-Identifier: GPL-2.0-or-later
// A private Xvfb for a test, and window managers on it that are known to be managing windows.
#pragma once

#include "processes.h"

#include <string>
#include <vector>

struct Xvfb {
    Child server;
    std::string name; // ":N"
};

// Xvfb on a display number it picks itself (-displayfd), returned once it accepts clients;
// screen is WIDTHxHEIGHTxDEPTH, options any further arguments.
Xvfb startXvfb(const std::string &screen = "640x480x24",
               const std::vector<std::string> &options = {});

// A display name that no server holds, to stand for an unreachable one: a number well above
// those that -displayfd hands out, with neither a lock file nor a socket, in the file system or
// the abstract namespace. Throws when none of them is free.
std::string unusedDisplay();

// A window manager started by argv on x, with env added; returns once it frames a new window,
// which is when it manages windows (some announce themselves earlier). Throws after seconds.
Child startWindowManager(const Xvfb &x, const std::vector<std::string> &argv,
                         const std::vector<std::string> &env, double seconds = 15);
// Openbox with home as its HOME, so that no user configuration applies.
Child startOpenbox(const Xvfb &x, const std::string &home);
