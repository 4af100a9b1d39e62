// SPDX-License-Identifier: GPL-2.0-or-later
#include "error/fatal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *programName = "vandrel";

namespace {

bool outputClosed = false; // standard output was closed when the program started

// F_GETFD fails with EBADF only when no descriptor has that number.
bool closedAtStart(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void openStandardStreams() {
    // Recorded before the loop below reopens descriptor 1 on /dev/null, which would otherwise hide
    // that output was closed.
    outputClosed = closedAtStart(STDOUT_FILENO);
    // open() takes the lowest free number, which is the first closed one of the three.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
        if (closedAtStart(fd) && open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0)
            return;
}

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
    if (outputClosed)
        fatal(std::string("cannot write to standard output: ") + std::strerror(EBADF));
    // Cleared so the errno read after flushing is that flush's own; an error flagged earlier may
    // leave it 0, and the message then names no cause.
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    int error = errno;
    // fclose runs even after a failed flush, but its errno replaces the flush's only when the
    // flush succeeded.
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    if (failed)
        fatal(std::string("cannot write to standard output") +
              (error ? std::string(": ") + std::strerror(error) : std::string()));
}
