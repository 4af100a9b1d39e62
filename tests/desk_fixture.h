// SPDX-License-Identifier: GPL-2.0-or-later
// The applet on the desks that dock it: each window manager from its Debian package, on its own
// Xvfb, with a home holding only the configuration in docs/desks/. A docked tile must sit in the
// window manager's dock, alone, showing the exact face read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include "frozen_applet.h"
#include "pictures.h"
#include "processes.h"
#include "virtual_display.h"
#include "window_tree.h"

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// Where a tile's top-left corner may lie on the 640x480 screen.
struct Area {
    int left, top, right, bottom;
};

struct Desk {
    const char *name;
    const char *packages; // Debian's, that scripts/test installs
    std::vector<std::string> command;
    const char *config;      // folder of docs/desks/ copied into home, or null
    const char *configAt;    // where in home it goes
    bool configStartsApplet; // "starts": the configuration starts vandrel, not the test
    const char *container;   // WM_CLASS name or class of the swallowing window; null: the WM's dock
    Area place;
    std::vector<std::string> companion; // started over the window manager, or empty
    int scale = 1;                      // the applet's --scale: a tile 64 x scale pixels a side
    // Given to the applet before its spot; "-w" shows it in an ordinary window, not docked.
    std::vector<std::string> options = {};
    bool windowed() const;
};

void PrintTo(const Desk &desk, std::ostream *out);
std::string deskName(const testing::TestParamInfo<Desk> &info);

// The desks that dock the tile, and those that show it in an ordinary window (-w).
const std::vector<Desk> &allDesks();
std::vector<Desk> windowedDesks();
std::vector<Desk> desksNamed(std::initializer_list<std::string> names);

class Desks : public testing::TestWithParam<Desk> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // What every program of the desk runs with: its display, the home, the wrapper first on PATH.
    std::vector<std::string> deskEnv() const;
    // Polls until the applet is docked as it should be; the last problem seen, or "".
    std::string waitUntilDocked(double seconds);
    // Polls until the applet shows its face in an ordinary window as it should; the same.
    std::string waitUntilShown(double seconds);

    TempDir home;
    Xvfb x;
    Child wm, companion, app; // app's output is captured when the test starts it
    Display *display = nullptr;

  private:
    void writeAppletWrapper();
    void startDesk();
    void startCompanion();
};
