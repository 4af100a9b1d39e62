// SPDX-License-Identifier: GPL-2.0-or-later
#include "error/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *programName = "vandrel";

void fatal(const std::string &what) {
    stop(std::string(programName) + ": " + what);
}

void stop(const std::string &line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::exit(1);
}

void warn(const std::string &what) {
    std::fprintf(stderr, "%s: %s\n", programName, what.c_str());
}

void closeOutput() {
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    int error = errno;
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (failed)
        fatal(std::string("cannot write to standard output") +
              (error ? std::string(": ") + std::strerror(error) : std::string()));
}
