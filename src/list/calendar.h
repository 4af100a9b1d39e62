// SPDX-License-Identifier: GPL-2.0-or-later
// The list as an iCalendar (RFC 5545), for a phone's or a desktop's calendar: each span an entry
// from its beginning to its end, the spot's transit its well-placed hour and more.
#pragma once

#include "list/nights.h"
#include "list/request.h"
#include "list/span.h"

#include <cstdio>
#include <ctime>
#include <vector>

// Writes the spans of the window that the views see to out; now is the clock's reading, the
// moment the calendar is made.
void printCalendar(std::FILE *out, const ListRequest &request, const std::vector<Span> &spans,
                   const std::vector<View> &views, std::time_t now);
