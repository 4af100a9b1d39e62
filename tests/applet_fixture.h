// SPDX-License-Identifier: GPL-2.0-or-later
// A test beside the built applet, running on a private Xvfb at 2000-01-01 12:00 UTC with the
// spot at 150, its windows found and a connection of the test's own to its display.
#pragma once

#include <gtest/gtest.h>

#include "frozen_applet.h"
#include "virtual_display.h"

class FrozenAppletTest : public testing::Test {
  protected:
    void SetUp() override {
        x = startXvfb();
        applet = startFrozenApplet(x, {"150"}, MILLENNIUM_NOON, false);
        ASSERT_NE(applet.main, None);
        ASSERT_NE(applet.icon, None);
    }

    Xvfb x;
    FrozenApplet applet;
};
