// SPDX-License-Identifier: GPL-2.0-or-later
#include "error/fatal.h"

#include <cstdio>
#include <cstdlib>

const char *programName = "vandrel";

void fatal(const std::string &what) {
    std::fprintf(stderr, "%s: %s\n", programName, what.c_str());
    std::exit(1);
}
