// SPDX-License-Identifier: GPL-2.0-or-later
// With --at, when the place sees Jupiter, by the observer's limits, and the nights the list is
// framed by: each from noon to noon at the place, named by its evening's and morning's dates.
#pragma once

#include "list/request.h"
#include "list/sky.h"

#include <ctime>
#include <string>
#include <vector>

struct PlanetTable;

// A span in which the place sees Jupiter: from the minute it comes into view until the first
// out of view, and why each edge is where it is (the sky just outside it); in view at the
// window's start or still at its end, where it is said so.
struct View {
    std::time_t open, close;
    bool openBefore, closeAfter;
    Seen before, after; // the sky outside each edge that the window does not cut
};

// The views of [first, end), each found to the minute; without a place, the window itself.
std::vector<View> viewsOf(const PlanetTable &planets, const ListRequest &request, std::time_t end);

// Why a view begins or ends there: "twilight ends", "Jupiter sinks below 10°".
std::string openWords(const View &v, const Limits &limits);
std::string closeWords(const View &v, const Limits &limits);

// The start of the night that holds t at the place: the mean solar noon before it.
std::time_t nightOf(std::time_t t, const Place &place);

// The two lines that open a night, "Night of Fri 18/Sat 19 Dec" and "Jupiter in view from ...,
// highest 62°", of the views that fall in it.
std::string nightFrame(std::time_t night, const std::vector<View> &views,
                       const PlanetTable &planets, const ListRequest &request, bool local);
