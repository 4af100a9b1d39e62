// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/request.h"

ListRequest requestOf(const CommandLine &line, std::time_t now) {
    ListRequest request;
    // Without --from the window starts at the minute the clock is in, as the list's header says.
    request.first = line.fromWord ? line.from : now - ((now % 60) + 60) % 60;
    request.days = line.days;
    request.start = line.fromWord ? line.fromWord : "";
    request.spot = line.spot;
    request.moons = line.moons;
    request.atGiven = line.atGiven;
    request.at = {line.latitude, line.longitude};
    request.limits = {line.sunBelow, line.jupiterAbove};
    request.ics = line.ics;
    request.alarmMinutes = line.alarmMinutes;
    return request;
}
