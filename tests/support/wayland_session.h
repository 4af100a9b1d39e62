// SPDX-License-Identifier: GPL-2.0-or-later
// A Wayland compositor on its headless backend, for the tests of the face on Wayland desks: sway
// (with or without XWayland), labwc or Weston, run as an ordinary user (sway refuses root: a
// test run as root runs it as a user made for the purpose), with the applet copied to the
// session's runtime folder, where that user can reach it, and started on the frozen clock.
#pragma once

#include "processes.h"

#include <string>
#include <vector>

struct WaylandSession {
    std::string compositor; // "sway", "labwc" or "weston"
    TempDir runtime;
    std::vector<std::string> as; // how to run as the session's user
    Child server;
    std::string swaySocket, wayland; // names in the runtime folder; swaySocket only for sway
};

// Empty when the programs are there; else what is missing. Under CI what is missing is a failure.
std::string missingPrograms(const std::vector<std::string> &programs);

// Starts it; empty when it runs and its Wayland socket is there, else what went wrong.
// swayConfig is written as sway's configuration (it goes unused for the others).
std::string startSession(WaylandSession &s, const std::string &compositor,
                         const std::string &swayConfig = "");

// argv run as the session's user.
std::vector<std::string> asSessionUser(const WaylandSession &s, std::vector<std::string> argv);
// The environment of a program of the session: its runtime folder, its Wayland socket, sway's.
std::vector<std::string> sessionEnvironment(const WaylandSession &s);
// A program of the user's session run to its end; its standard output.
std::string inSession(const WaylandSession &s, std::vector<std::string> args);
// The applet ("vandrel", on the frozen clock, with the sanitizers' options of this test) started
// in the session with these arguments and extra environment ("NAME=VALUE"), with no X display
// unless env names one.
Child startApplet(const WaylandSession &s, const std::vector<std::string> &args,
                  const std::vector<std::string> &env = {});
// The first entry of the runtime folder whose name begins with prefix and is no lock.
std::string findInRuntime(const WaylandSession &s, const std::string &prefix);
// The last line that a file holds, or what it lacks.
std::string lastLine(const std::string &path);
// The whole screen read back with grim (of one output, when named) into a PNG; its path.
std::string grabScreen(const WaylandSession &s, const std::string &output = "");
