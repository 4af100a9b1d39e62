// SPDX-License-Identifier: GPL-2.0-or-later
#include "listing.h"
#include "frozen_applet.h"
#include "processes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <stdexcept>

namespace {

// Both pipes read as the program writes them, so that a long list never waits on a full pipe,
// until it closes both or the seconds are over.
void drain(Child &app, double seconds, std::string &out, std::string &err) {
    // The deadline is fixed once, so each poll waits only for what is left of it, and the whole
    // drain ends within seconds however slowly the output comes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    pollfd fds[2] = {{app.out, POLLIN, 0}, {app.err, POLLIN, 0}};
    std::string *into[2] = {&out, &err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A poll that times out or fails also ends the drain; whatever was read by then stays in
        // out and err.
        if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) return;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            // read gives 0 at the end of the pipe and -1 on an error; either way that pipe drops
            // out of the loop, which ends once both have.
            if (n > 0)
                into[i]->append(buffer, static_cast<std::size_t>(n));
            else
                fds[i].fd = -1; // its end: poll passes over it from now on
        }
    }
}

} // namespace

Listing transits(const std::vector<std::string> &args, std::vector<std::string> env) {
    std::vector<std::string> argv = {builtVandrel()};
    argv.insert(argv.end(), args.begin(), args.end());
    // The bare "DISPLAY" goes last, so spawn removes DISPLAY after the caller's own settings, and
    // the program runs with no display even when env sets one.
    env.push_back("DISPLAY");
    Child app = spawn(argv, env);
    Listing run;
    // The pipes are drained before waiting, so a program blocked on a full pipe can still finish:
    // up to 30 s of reading, then up to 5 s for it to exit.
    drain(app, 30, run.out, run.err);
    run.status = waitForExit(app, 5);
    // Only lines whose first character is a digit from 0 to 9 go into times; empty lines are
    // passed over.
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') run.times.push_back(line);
    return run;
}

// substr(1) drops one of the two spaces and keeps the other as the joint, so "rise 06:12" followed
// by "  set 18:40" becomes "rise 06:12 set 18:40"; an indented first line stands alone.
std::vector<std::string> joinedLines(const std::string &out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  ", 0) == 0 && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    return lines;
}

bool succeeded(const Listing &run) {
    // A run that exits with 0 but writes anything at all to standard error still counts as failed.
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 && run.err.empty();
}

double dayOf(const char *when) {
    std::tm date = {};
    // Only year, month, day, hour and minute are read; anything after the minutes is ignored, and
    // fewer than five fields throw.
    if (std::sscanf(when, "%4d-%2d-%2dT%2d:%2d", &date.tm_year, &date.tm_mon, &date.tm_mday,
                    &date.tm_hour, &date.tm_min) != 5)
        throw std::invalid_argument(std::string("not a moment: ") + when);
    // struct tm counts years from 1900 and months from 0, and timegm reads it as UTC, so TZ plays
    // no part.
    date.tm_year -= 1900;
    date.tm_mon -= 1;
    // For "2000-01-01T12:00", timegm gives 946728000 s, which is 10957.5 days; adding 25567.5
    // gives 36525.0.
    return 25567.5 + static_cast<double>(timegm(&date)) / 86400; // 1970-01-01 is day 25567.5
}
