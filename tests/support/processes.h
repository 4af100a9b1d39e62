// SPDX-License-Identifier: GPL-2.0-or-later
// Processes a test starts, the folders it needs, and what a process costs: its children with
// their output captured, every descendant found and ended, CPU time and resident memory.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A child process that is killed, if still running, when the guard goes out of scope.
struct Child {
    pid_t pid = -1;
    long serial = 0;        // which spawn it was: a pid may be handed out again once reaped
    int out = -1, err = -1; // pipes from its stdout and stderr, or -1
    Child() = default;
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    Child(Child &&other) noexcept;
    Child &operator=(Child &&other) noexcept;
    ~Child();
};

// Runs argv with the environment changed by env: "NAME=value" sets, a bare "NAME" removes.
// Captures standard output and error when asked. The child inherits no descriptor but its
// standard ones and keepFd, so it can hold no pipe of ours open.
Child spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env = {},
            bool capture = true, int keepFd = -1);

// The exit status as waitpid reports it, or -1 when the child is still running after seconds.
int waitForExit(Child &child, double seconds);
std::string readAll(int fd);

// A folder under /tmp, removed with everything in it when the guard goes.
struct TempDir {
    std::string path;
    TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir();
};

// Window managers start programs of their own that may outlive them. From adoptOrphans on, an
// orphaned descendant of this process is reparented to it rather than to init, so
// descendants() sees every process a test started, however it was started.
void adoptOrphans();
std::vector<pid_t> descendants(pid_t ancestor = 0); // 0: this process
// Kills the descendants of ancestor (0: of this process) and reaps those that are our children;
// a Child whose process it reaped no longer kills that pid, which may by then be another's.
void killDescendants(pid_t ancestor = 0);

// CPU time the process has had, user and kernel, as the scheduler counts it; 0: this process.
long long cpuNanoseconds(pid_t pid = 0);
// Its resident set in KiB, -1 when it cannot be read; 0: this process.
long residentKib(pid_t pid = 0);
