// SPDX-License-Identifier: GPL-2.0-or-later
#include "processes.h"
#include "waiting.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

// The children spawned and not reaped yet, each with the serial of its spawn. Once one is reaped,
// by whichever function, its pid is forgotten: the system may hand it to another process.
std::map<pid_t, long> unreaped;
long spawns = 0;

// Whether pid is still the child of that spawn, not reaped.
bool stillOurs(pid_t pid, long serial) {
    const auto found = unreaped.find(pid);
    return found != unreaped.end() && found->second == serial;
}

} // namespace

Child::Child(Child &&other) noexcept
    : pid(other.pid), serial(other.serial), out(other.out), err(other.err) {
    other.pid = -1;
    other.out = other.err = -1;
}

Child &Child::operator=(Child &&other) noexcept {
    std::swap(pid, other.pid);
    std::swap(serial, other.serial);
    std::swap(out, other.out);
    std::swap(err, other.err);
    return *this;
}

Child::~Child() {
    if (pid > 0 && stillOurs(pid, serial)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        unreaped.erase(pid);
    }
    if (out >= 0) close(out);
    if (err >= 0) close(err);
}

Child spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, bool capture,
            int keepFd) {
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    if (capture && (pipe(outPipe) != 0 || pipe(errPipe) != 0)) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (capture) {
            dup2(outPipe[1], 1);
            dup2(errPipe[1], 2);
            close(outPipe[0]);
            close(errPipe[0]);
        } else {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // Whatever way the test process ends, an exit inside Xlib included, its children go too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (int fd = 3; fd < 1024; fd++)
            if (fd != keepFd) close(fd);
        // A test's applet is on the X display the test gives it, even from a Wayland session;
        // the tests of the Wayland tile name their compositor.
        unsetenv("WAYLAND_DISPLAY");
        for (const std::string &e : env) {
            if (e.find('=') == std::string::npos)
                unsetenv(e.c_str());
            else
                putenv(strdup(e.c_str()));
        }
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    Child child;
    child.pid = pid;
    child.serial = ++spawns;
    unreaped[pid] = child.serial;
    if (capture) {
        close(outPipe[1]);
        close(errPipe[1]);
        child.out = outPipe[0];
        child.err = errPipe[0];
    }
    return child;
}

int waitForExit(Child &child, double seconds) {
    int status = -1;
    bool ended =
        waitUntil(seconds, [&] { return waitpid(child.pid, &status, WNOHANG) == child.pid; });
    if (!ended) return -1;
    unreaped.erase(child.pid);
    child.pid = -1;
    return status;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    return text;
}

TempDir::TempDir() {
    char name[] = "/tmp/vandrel-test-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
    path = name;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void adoptOrphans() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

namespace {

// Parent of every process, from /proc/PID/stat, whose second field may hold spaces and ")".
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> parent;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        FILE *f = std::fopen((entry.path() / "stat").c_str(), "r");
        if (!f) continue;
        char line[1024];
        size_t n = std::fread(line, 1, sizeof line - 1, f);
        std::fclose(f);
        line[n] = 0;
        const char *close = std::strrchr(line, ')');
        char state;
        int ppid;
        if (close && std::sscanf(close + 1, " %c %d", &state, &ppid) == 2)
            parent[std::stoi(name)] = ppid;
    }
    return parent;
}

} // namespace

std::vector<pid_t> descendants(pid_t ancestor) {
    if (ancestor == 0) ancestor = getpid();
    std::map<pid_t, pid_t> parent = parents();
    std::vector<pid_t> found;
    for (const auto &[pid, ppid] : parent) {
        for (pid_t p = ppid; p > 1; p = parent.count(p) ? parent[p] : 0)
            if (p == ancestor) {
                found.push_back(pid);
                break;
            }
    }
    return found;
}

void killDescendants(pid_t ancestor) {
    // Killing may orphan grandchildren onto us while we work, so go round until none is left.
    waitUntil(1, [ancestor] {
        std::vector<pid_t> alive = descendants(ancestor);
        for (pid_t pid : alive) kill(pid, SIGKILL);
        // Only the killed ones: a child that is none of them keeps its status for its waiter.
        for (pid_t pid : alive)
            if (waitpid(pid, nullptr, WNOHANG) == pid) unreaped.erase(pid);
        return alive.empty();
    });
}

namespace {

std::string procFile(pid_t pid, const char *name) {
    return (pid == 0 ? std::string("/proc/self/") : "/proc/" + std::to_string(pid) + "/") + name;
}

} // namespace

long long cpuNanoseconds(pid_t pid) {
    long long nanoseconds = 0;
    std::ifstream(procFile(pid, "schedstat")) >> nanoseconds;
    return nanoseconds;
}

long residentKib(pid_t pid) {
    std::ifstream status(procFile(pid, "status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
