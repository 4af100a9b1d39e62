// SPDX-License-Identifier: GPL-2.0-or-later
// A test whose process is the applet's X client: a private Xvfb, the dock window created on it
// as start-up does, and a second connection for reading back what the server holds.
#pragma once

#include <gtest/gtest.h>

#include "applet/applet.h"
#include "art/sheet.h"
#include "x11/home.h"
#include "ephemeris/ephemeris.h"
#include "pictures.h"
#include "virtual_display.h"

#include <cstring>
#include <string>

// The X side's own names, as its files use them.
using namespace x11;

class DockOnXvfb : public testing::Test {
  protected:
    static constexpr const char *PROGRAM = "vandrel-under-test";
    static constexpr const char *ARGUMENT = "80";

    void SetUp() override {
        server = startXvfb();
        dock = DockContext{};
        ASSERT_TRUE(x11::connect(server.name.c_str()));
        x11::makeDock(argv, scale);
        XSync(dock.display, False);
        observer = XOpenDisplay(server.name.c_str());
        ASSERT_NE(observer, nullptr);
    }

    // The applet holds all of this until it exits; a test process gives it back.
    void TearDown() override {
        if (observer) XCloseDisplay(observer);
        if (!dock.display) return;
        XFreeGC(dock.display, dock.gc);
        XpmFreeAttributes(&dock.sheetAttributes);
        XCloseDisplay(dock.display);
        dock = DockContext{};
    }

    // What start-up does after the window is made: the spot, a first ephemeris from the clock,
    // and its frame.
    void startApplet(int spot) {
        spotLongitude = spot;
        updateEphemerisNow();
        planFrame();
    }

    // The face as the sheet holds it: 64 x scale pixels a side.
    Face sheetFace() {
        XSync(dock.display, False);
        return readFace(observer, dock.masterSheet, 0, 0, FACE_SIZE * scale);
    }

    int scale = 1; // set by a test's constructor for a larger tile
    char *argv[3] = {const_cast<char *>(PROGRAM), const_cast<char *>(ARGUMENT), nullptr};
    Xvfb server;
    Display *observer = nullptr;
};
