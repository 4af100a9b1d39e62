// SPDX-License-Identifier: GPL-2.0-or-later
#include "listing.h"
#include "frozen_applet.h"
#include "processes.h"

#include <sys/wait.h>

#include <sstream>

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
