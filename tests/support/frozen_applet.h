// SPDX-License-Identifier: GPL-2.0-or-later
// The built applet with its clock held by libfaketime, so that what it shows can be known in
// advance to the pixel.
#pragma once

#include "processes.h"
#include "virtual_display.h"

#include <X11/Xlib.h>

#include <string>
#include <vector>

constexpr const char *MILLENNIUM_NOON = "2000-01-01 12:00:00";
constexpr const char *NEW_YEAR_2024 = "2024-01-01 00:00:00";

std::string builtVandrel(); // path of the applet under test
// libfaketime as its Debian package installs it; empty when it is not installed.
std::string fakeTimeLibrary();

// The environment of a program whose clock libfaketime holds at when (UTC).
std::vector<std::string> frozenClockEnv(const std::string &when);
// The same for an applet on x.
std::vector<std::string> frozenClockEnv(const Xvfb &x, const std::string &when);

// The applet running on a display, with the test's own connection to it and its windows.
struct FrozenApplet {
    Child process;
    Display *display = nullptr;
    Window main = None; // None when it showed no window within the wait
    Window icon = None; // None when its hints named none within the wait, or with -w
    FrozenApplet() = default;
    FrozenApplet(FrozenApplet &&other) noexcept;
    FrozenApplet &operator=(FrozenApplet &&other) noexcept;
    ~FrozenApplet();
};

// The built applet with args on x at when, its output captured when asked, env added to its
// environment; returns once its main window and icon window are found, or after seconds
// without them.
FrozenApplet startFrozenApplet(const Xvfb &x, const std::vector<std::string> &args,
                               const std::string &when = MILLENNIUM_NOON, bool capture = true,
                               const std::vector<std::string> &env = {}, double seconds = 10);
