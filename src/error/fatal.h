// SPDX-License-Identifier: GPL-2.0-or-later
// The one way the program stops on an error: one line on standard error, after the program's
// name, and exit status 1; and the one way it warns, the same line without stopping.
#pragma once

#include <string>

// The name the program was started by (argv[0]), which every message begins with.
extern const char *programName;

[[noreturn]] void fatal(const std::string &what);
// The same end for a line that stands without the program's name.
[[noreturn]] void stop(const std::string &line);
// The same line for what is worth saying but stops nothing.
void warn(const std::string &what);

// Opens /dev/null as standard input, output or error where the program was started with one
// closed, so that nothing opened later (the X connection) takes its number and receives what
// is meant for it.
void openStandardStreams();

// Writes out what standard output holds and closes it: what could not be written (a full disk,
// a closed pipe, an output closed from the start) is an error like any other, not a success.
void closeOutput();
