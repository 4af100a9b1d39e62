// SPDX-License-Identifier: GPL-2.0-or-later
// The frozen moments whose faces tests/faces/ keeps as pictures, for what has no face model of
// its own: the scripts and the package's test compare the tile with them, taking the moments
// from tests/faces/moments, which a test holds to this list.
#pragma once

#include "face_model.h"
#include "frozen_applet.h"

struct FacePicture {
    const char *file;   // in tests/faces/
    const char *moment; // UTC, as FAKETIME takes it
    const char *spot;
    Face (*face)();
};

// One moment with the spot and two satellites on the face, one with neither.
constexpr FacePicture FACE_PICTURES[] = {
    {"2000-01-01T1200-spot150.png", MILLENNIUM_NOON, "150", millenniumFace},
    {"2024-01-01T0000-spot300.png", NEW_YEAR_2024, "300", newYearFace},
};
