// SPDX-License-Identifier: GPL-2.0-or-later
// Frames composed on the real sheet pixmap and read back from the server, against pictures
// assembled from the artwork's tables and the worked positions.
#include "x11_fixture.h"

#include "applet/applet.h"
#include "art/pixels.h"
#include "art/sheet.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/timebase.h"

#include <cstring>

namespace {

class Compose : public DockOnXvfb {
  protected:
    void SetUp() override { DockOnXvfb::SetUp(); }

    // The frame of the sky as the test set it, planned and replayed on the sheet.
    void composeFrame() {
        planFrame();
        replayFrame(currentFrame());
    }

    // want is the face at its own size; the sheet holds it at the fixture's scale.
    void expectFrame(const Face &want) {
        composeFrame();
        Face got = sheetFace();
        EXPECT_EQ(firstPanelDifference(got, enlarged(want, scale)), "");
        // Outside the panel's composed area nothing changes: border and the grey edge as loaded.
        Face loaded = enlarged(loadedFace(), scale);
        for (int y = 0; y < got.size; y++)
            for (int x = 0; x < got.size; x++) {
                const int faceX = x / scale, faceY = y / scale;
                bool outside = faceX < 3 || faceY < 3 || faceX > 58 || faceY > 58;
                ASSERT_TRUE(!outside || got.at(x, y) == loaded.at(x, y))
                    << "(" << x << "," << y << ")";
            }
    }

    // A state with every satellite far off the face, for looking at the spot alone.
    void spotOnly(double centralMeridian) {
        ephemeris = EphemerisState{};
        ephemeris.centralMeridian = centralMeridian;
        for (int i = 0; i < 4; i++) {
            ephemeris.satelliteRadius[i] = 20;
            ephemeris.satelliteAngle[i] = HALF_PI;
        }
        ephemeris.distanceAu = 5.123456;
        spotLongitude = 0;
    }
};

const Face MILLENNIUM_150 = millenniumFace();

TEST_F(Compose, MillenniumNoonWithTheSpotInView) {
    computeEphemeris(36525.0);
    spotLongitude = 150;
    expectFrame(MILLENNIUM_150);
}

TEST_F(Compose, AFrameIsItsCopiesAndNothingMore) {
    computeEphemeris(36525.0);
    spotLongitude = 150;
    // Background, marker, two strips, two dots, two labels, seven glyphs; then the two windows.
    unsigned long first = NextRequest(dock.display);
    composeFrame();
    EXPECT_EQ(NextRequest(dock.display) - first, 15u);
    first = NextRequest(dock.display);
    composeFrame();
    EXPECT_EQ(NextRequest(dock.display) - first, 15u) << "a repeated frame";
    first = NextRequest(dock.display);
    refreshWindows();
    EXPECT_EQ(NextRequest(dock.display) - first, 2u);
}

// A pass with pointer crossings, clicks and motion queued: they cost no request, so the pass
// is its 15 frame copies and its 2 window copies, and the focus is never touched.
TEST_F(Compose, APassAnswersInputEventsWithNothing) {
    computeEphemeris(36525.0);
    spotLongitude = 150;
    planFrame();
    XSync(dock.display, False);
    XEvent drained;
    while (XPending(dock.display)) XNextEvent(dock.display, &drained); // the first exposures
    for (int type : {EnterNotify, LeaveNotify, ButtonPress, ButtonRelease, MotionNotify, KeyPress})
        for (Window w : {dock.mainWindow, dock.iconWindow}) {
            XEvent e = {};
            e.type = type;
            e.xany.window = w;
            XPutBackEvent(dock.display, &e);
        }
    int counter = 0; // no update due
    unsigned long first = NextRequest(dock.display);
    runPass(Home::DOCK, ephemerisUpdateDue(counter));
    EXPECT_EQ(NextRequest(dock.display) - first, 17u);
    EXPECT_EQ(XPending(dock.display), 0);
}

// Exposures of both windows in any order, among made-up events of every kind a client may send
// (a destroy naming the icon window among them): one repaint for all, and nothing else changes.
TEST_F(Compose, AFloodOfExposuresAndMadeUpEventsIsOneRepaint) {
    computeEphemeris(36525.0);
    spotLongitude = 150;
    planFrame();
    XSync(dock.display, False);
    XEvent drained;
    while (XPending(dock.display)) XNextEvent(dock.display, &drained);
    const Window icon = dock.iconWindow;
    const int madeUp[] = {DestroyNotify, ConfigureNotify, MapNotify,
                          UnmapNotify,   ReparentNotify,  ClientMessage};
    for (int i = 0; i < 10000; i++) {
        XEvent e = {};
        e.xexpose.type = Expose;
        e.xexpose.window = i % 3 ? dock.mainWindow : icon;
        XPutBackEvent(dock.display, &e);
        if (i % 7) continue;
        e = {};
        e.type = madeUp[i % 6];
        e.xany.send_event = True;
        e.xany.window = icon;
        e.xdestroywindow.window = i % 2 ? icon : dock.mainWindow;
        XPutBackEvent(dock.display, &e);
    }
    int counter = 0;
    unsigned long first = NextRequest(dock.display);
    runPass(Home::DOCK, ephemerisUpdateDue(counter));
    // The pass's 17 requests and one copy to each window for all the exposures.
    EXPECT_EQ(NextRequest(dock.display) - first, 19u);
    EXPECT_EQ(XPending(dock.display), 0);
    EXPECT_EQ(dock.iconWindow, icon);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(observer, dock.mainWindow, &a));
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ(firstPanelDifference(readFace(observer, dock.mainWindow), MILLENNIUM_150), "");
}

TEST_F(Compose, MillenniumNoonWithTheSpotOnTheFarSide) {
    computeEphemeris(36525.0);
    spotLongitude = 60;
    expectFrame(composedFace(-1, {{43, 28, 'I'}, {37, 34, 'E'}}, "4.62145"));
}

TEST_F(Compose, NewYear2024HasNoSatelliteNearThePlanet) {
    computeEphemeris(45290.5);
    spotLongitude = 60;
    expectFrame(composedFace(36, {}, "4.48114"));
}

TEST_F(Compose, MarkerAtItsExtremesIsTrimmedByTheStrips) {
    spotOnly(HALF_PI); // right edge: columns 38-41, 41 blanked
    expectFrame(composedFace(38, {}, "5.12346"));
    EXPECT_EQ(sheetFace().at(41, 29), BLACK);
    EXPECT_EQ(sheetFace().at(40, 29), DARK_RED);
    spotOnly(THREE_HALF_PI); // left edge: columns 19-22, 19-20 blanked
    expectFrame(composedFace(19, {}, "5.12346"));
    EXPECT_EQ(sheetFace().at(20, 29), BLACK);
    EXPECT_EQ(sheetFace().at(21, 29), DARK_RED);
}

TEST_F(Compose, AFrameLeavesNoTraceOnTheNext) {
    computeEphemeris(36525.0);
    spotLongitude = 150;
    expectFrame(MILLENNIUM_150);
    // Later satellites cover earlier ones where they overlap.
    ephemeris.satelliteRadius[2] = 0.3;
    ephemeris.satelliteAngle[2] = 0.0;
    ephemeris.satelliteRadius[3] = 0.35;
    ephemeris.satelliteAngle[3] = HALF_PI;
    expectFrame(
        composedFace(30, {{43, 28, 'I'}, {37, 34, 'E'}, {30, 30, 'G'}, {33, 30, 'C'}}, "4.62145"));
    computeEphemeris(45290.5);
    spotLongitude = 60;
    expectFrame(composedFace(36, {}, "4.48114"));
}

// Three times larger: the same copies in face pixels, scaled on their way to the server, so the
// sheet holds the enlarged frame and a pass is the same 17 requests.
class ComposeThreeTimes : public Compose {
  protected:
    ComposeThreeTimes() { scale = 3; }
};

TEST_F(ComposeThreeTimes, TheSameFrameEnlargedInTheSameRequests) {
    computeEphemeris(36525.0);
    spotLongitude = 150;
    expectFrame(MILLENNIUM_150);
    XSync(dock.display, False);
    XEvent drained;
    while (XPending(dock.display)) XNextEvent(dock.display, &drained); // the first exposures
    int counter = 0;
    unsigned long first = NextRequest(dock.display);
    runPass(Home::DOCK, ephemerisUpdateDue(counter));
    EXPECT_EQ(NextRequest(dock.display) - first, 17u);
    XSync(dock.display, False);
    EXPECT_EQ(faceWithin(observer, dock.mainWindow, enlarged(MILLENNIUM_150, 3), 10), "");
}

// The Wayland tile's frame, composed in the program's memory from the same plan: the face of the
// model at every scale, clear outside the shape, and a new picture only when one of its copies
// differs.
TEST(TileFrame, IsTheFaceOfTheSamePlanClearOutsideTheShape) {
    std::vector<Argb> sheet = decodeSheet(masterSheetXpm);
    ASSERT_EQ(sheet.size(), static_cast<size_t>(SHEET_WIDTH * SHEET_HEIGHT));
    computeEphemeris(36525.0);
    spotLongitude = 150;
    planFrame();
    const FramePlan &frame = currentFrame();
    for (int i = 0; i < frame.count; i++) copySheetPixels(sheet, frame.copies[i]);
    for (int scale : {1, 3}) {
        const int side = 64 * scale;
        std::vector<Argb> tile(side * side);
        drawFace(sheet, shapeMask, scale, tile.data());
        Face got(side);
        for (int j = 0; j < side; j++)
            for (int i = 0; i < side; i++) {
                const Argb pixel = tile[j * side + i];
                const int x = i / scale, y = j / scale;
                const bool inside = x >= 4 && x < 60 && y >= 4 && y < 60;
                ASSERT_EQ(pixel >> 24, inside ? 0xFFu : 0u) << i << "," << j << " at " << scale;
                if (!inside) {
                    ASSERT_EQ(pixel, 0u) << "premultiplied: clear is all zero";
                }
                got.at(i, j) = pixel & 0xFFFFFF;
            }
        EXPECT_EQ(firstPanelDifference(got, enlarged(MILLENNIUM_150, scale)), "") << scale;
    }

    // Ten seconds later the sky has moved and the picture has not; with the spot moved, it has.
    const unsigned long version = frame.version;
    computeEphemeris(36525.0 + 10.0 / SECONDS_PER_DAY);
    planFrame();
    EXPECT_EQ(currentFrame().version, version);
    spotLongitude = 180;
    planFrame();
    EXPECT_EQ(currentFrame().version, version + 1);
}

} // namespace
