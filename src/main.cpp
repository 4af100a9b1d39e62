// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry: reads the command line once and hands it to the applet or the transit
// list, or answers it itself (help, version, a refusal).
#include "applet/applet.h"
#include "cmdline/options.h"
#include "cmdline/saved.h"
#include "error/fatal.h"
#include "list/request.h"
#include "list/transit_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Started with no arguments at all, not even its name, it goes on as if named.
char defaultName[] = "vandrel";
char *namedOnly[] = {defaultName, nullptr};

} // namespace

int main(int argc, char **argv) {
    if (argc < 1 || argv[0] == nullptr) {
        argc = 1;
        argv = namedOnly;
    }
    programName = argv[0];
    openStandardStreams();
    CommandLine line = readCommandLine(argv);
    // Read before anything starts, so that a wrong file stops it with its one line.
    if (std::string wrong = takeSpotFile(line); !wrong.empty()) fatal(wrong);
    std::string wrong;
    switch (line.mode) {
    case Mode::HELP:
        // Longer than the stream's buffer, the help meets a full disk before closeOutput does,
        // which would no longer know why.
        errno = 0;
        printHelp(stdout);
        if (std::ferror(stdout) && errno != 0)
            fatal(std::string("cannot write to standard output: ") + std::strerror(errno));
        closeOutput();
        return 0;
    case Mode::VERSION:
        std::puts("vandrel " VANDREL_VERSION);
        closeOutput();
        return 0;
    case Mode::REFUSED:
        fatal(line.wrong);
    case Mode::TRANSITS:
        if (const std::time_t now = std::time(nullptr);
            !(wrong = listTransits(requestOf(line, now), now, stdout)).empty())
            fatal(wrong);
        closeOutput();
        return 0;
    case Mode::APPLET:
        break;
    }
    return runApplet(argv, line);
}
