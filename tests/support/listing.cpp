// SPDX-License-Identifier: GPL-2.0-or-later
#include "listing.h"
#include "frozen_applet.h"
#include "processes.h"

#include <sys/wait.h>

#include <cstdio>
#include <ctime>
#include <sstream>
#include <stdexcept>

Listing transits(const std::vector<std::string> &args, std::vector<std::string> env) {
    std::vector<std::string> argv = {builtVandrel()};
    argv.insert(argv.end(), args.begin(), args.end());
    env.push_back("DISPLAY");
    Child app = spawn(argv, env);
    Listing run;
    run.status = waitForExit(app, 30);
    run.out = readAll(app.out);
    run.err = readAll(app.err);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') run.times.push_back(line);
    return run;
}

bool succeeded(const Listing &run) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0 && run.err.empty();
}

double dayOf(const char *when) {
    std::tm date = {};
    if (std::sscanf(when, "%4d-%2d-%2dT%2d:%2d", &date.tm_year, &date.tm_mon, &date.tm_mday,
                    &date.tm_hour, &date.tm_min) != 5)
        throw std::invalid_argument(std::string("not a moment: ") + when);
    date.tm_year -= 1900;
    date.tm_mon -= 1;
    return 25567.5 + static_cast<double>(timegm(&date)) / 86400; // 1970-01-01 is day 25567.5
}
