// SPDX-License-Identifier: GPL-2.0-or-later
#include "x_support.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>
#include <utility>

// Takes over the pid and both pipes and leaves other at -1, so other's destructor neither kills a
// process nor closes a descriptor.
Child::Child(Child &&other) noexcept : pid(other.pid), out(other.out), err(other.err) {
    other.pid = -1;
    other.out = other.err = -1;
}

// Swaps rather than releasing: whatever this guard held passes to other, which kills and closes it
// when it is destroyed.
Child &Child::operator=(Child &&other) noexcept {
    std::swap(pid, other.pid);
    std::swap(out, other.out);
    std::swap(err, other.err);
    return *this;
}

// The child is killed and then waited for, so it is reaped and leaves no zombie. A pid of -1, from
// a move or from waitForExit having reaped it, skips both steps.
Child::~Child() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
    if (err >= 0) close(err);
}

Child spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, bool capture,
            int keepFd) {
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    // Both pipes are made before the fork so that the child inherits their write ends.
    if (capture && (pipe(outPipe) != 0 || pipe(errPipe) != 0)) throw std::runtime_error("pipe");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (capture) {
            // Only descriptors 1 and 2 keep the write ends; the originals are closed by the loop
            // from descriptor 3 below.
            dup2(outPipe[1], 1);
            dup2(errPipe[1], 2);
            close(outPipe[0]);
            close(errPipe[0]);
        } else {
            // Without capture, the child's output and errors are written to /dev/null.
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // Whatever way the test process ends, an exit inside Xlib included, its children go too.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Every descriptor from 3 to 1023 is closed except keepFd. This is what lets Xvfb's
        // -displayfd pipe survive. It also means a reader of one of our pipes sees end of file
        // once that pipe's writers are gone.
        for (int fd = 3; fd < 1024; fd++)
            if (fd != keepFd) close(fd);
        // These changes apply only in the child. The string is strdup'd because putenv keeps the
        // pointer it is given rather than a copy.
        for (const std::string &e : env) {
            if (e.find('=') == std::string::npos)
                unsetenv(e.c_str());
            else
                putenv(strdup(e.c_str()));
        }
        std::vector<char *> args;
        for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        // execvp searches PATH for args[0]. If it returns, _exit(127) ends the child without
        // running the atexit handlers or flushing the stdio buffers it copied from the parent.
        execvp(args[0], args.data());
        _exit(127);
    }
    Child child;
    child.pid = pid;
    if (capture) {
        // The parent closes its write ends so that readAll sees end of file when the child exits.
        close(outPipe[1]);
        close(errPipe[1]);
        child.out = outPipe[0];
        child.err = errPipe[0];
    }
    return child;
}

// Polls with WNOHANG every 10 ms until the deadline; 0.5 seconds gives about 50 polls. On success
// pid becomes -1, so the destructor will not signal a pid the system may have reused.
int waitForExit(Child &child, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status;
        if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
            child.pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline) return -1;
        sleepSeconds(0.01);
    }
}

// Stops at end of file or on a read error. It blocks for as long as any writer holds the pipe
// open.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
    return text;
}

// Xvfb picks a free display number and writes it, ended by a newline, to the -displayfd
// descriptor; the digits are read one byte at a time.
Xvfb startXvfb(const std::string &screen, const std::vector<std::string> &options) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    Xvfb x;
    std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    argv.insert(argv.end(), options.begin(), options.end());
    // fds[1] is passed as keepFd so that it survives the close loop in the child.
    x.server = spawn(argv, {}, false, fds[1]);
    // Closing our copy of the write end means that if Xvfb exits without writing, read returns 0
    // and number stays empty instead of blocking forever.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    // For example, Xvfb writing "1\n" gives the name ":1".
    x.name = ":" + number;
    return x;
}

Child startWindowManager(const Xvfb &x, const std::vector<std::string> &argv,
                         const std::vector<std::string> &env, double seconds) {
    // DISPLAY comes first, so an entry in env naming DISPLAY is applied after it and wins.
    std::vector<std::string> wmEnv = {"DISPLAY=" + x.name};
    wmEnv.insert(wmEnv.end(), env.begin(), env.end());
    Child wm = spawn(argv, wmEnv, false);
    Display *display = XOpenDisplay(x.name.c_str());
    if (!display) throw std::runtime_error("cannot connect to " + x.name);
    // Several window managers announce themselves before their startup is over, and a window
    // mapped in that gap can go unmanaged; a probe window that gets a frame shows they manage.
    Window root = DefaultRootWindow(display);
    // The probe has a class and name like any client window, so a window manager that filters on
    // them still sees an ordinary window.
    Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XClassHint probeClass = {const_cast<char *>("probe"), const_cast<char *>("Probe")};
    XSetClassHint(display, probe, &probeClass);
    XStoreName(display, probe, "probe");
    bool managed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // With 20 ms sleeps, unmapping on every 25th round happens about every half second.
    for (int round = 0; !managed && std::chrono::steady_clock::now() < deadline; round++) {
        // Mapped afresh now and then: some adopt only windows whose mapping they see.
        if (round % 25 == 0) XUnmapWindow(display, probe);
        XMapWindow(display, probe);
        XSync(display, False);
        Window r, parent, *children = nullptr;
        unsigned count;
        // A frame shows up as a parent other than root, because the window manager has reparented
        // the probe into it.
        if (XQueryTree(display, probe, &r, &parent, &children, &count)) managed = parent != root;
        if (children) XFree(children);
        if (!managed) sleepSeconds(0.02);
    }
    // The probe is destroyed whether or not it was managed, so later tree searches never meet it.
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    if (!managed)
        throw std::runtime_error(argv[0] + " managed no window on " + x.name + " within " +
                                 std::to_string(seconds) + " s");
    return wm;
}

Child startOpenbox(const Xvfb &x, const std::string &home) {
    return startWindowManager(x, {"openbox", "--sm-disable"}, {"HOME=" + home});
}

// mkdtemp replaces the XXXXXX in place and creates the folder readable only by its owner.
TempDir::TempDir() {
    char name[] = "/tmp/vandrel-test-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp");
    path = name;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, even when the folder is already
    // gone.
    std::filesystem::remove_all(path, ignored);
}

void adoptOrphans() {
    // After this call, orphans among our descendants are reparented to this process instead of to
    // init.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
}

namespace {

// Parent of every process, from /proc/PID/stat, whose second field may hold spaces and ")".
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> parent;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename();
        // Only entries named entirely by digits are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        FILE *f = std::fopen((entry.path() / "stat").c_str(), "r");
        if (!f) continue;
        char line[1024];
        size_t n = std::fread(line, 1, sizeof line - 1, f);
        std::fclose(f);
        line[n] = 0;
        // The command name in the second field can hold ')' itself, so the last ')' marks its end.
        // The state and then the parent pid follow it.
        const char *close = std::strrchr(line, ')');
        char state;
        int ppid;
        // A process that exits between the listing and the fopen is simply skipped.
        if (close && std::sscanf(close + 1, " %c %d", &state, &ppid) == 2)
            parent[std::stoi(name)] = ppid;
    }
    return parent;
}

} // namespace

// Each process's parent chain is walked upward until it meets ancestor or reaches pid 1, pid 0 or
// an unlisted pid. For example, with ancestor 100, the chain 300 → 200 → 100 puts 300 in the list.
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
    for (int round = 0; round < 50; round++) {
        std::vector<pid_t> alive = descendants(ancestor);
        if (alive.empty()) return;
        for (pid_t pid : alive) kill(pid, SIGKILL);
        sleepSeconds(0.02);
        // Only the killed ones: a child that is none of them keeps its status for its waiter.
        for (pid_t pid : alive) waitpid(pid, nullptr, WNOHANG);
    }
}

std::string builtVandrel() {
    return VANDREL_BINARY;
}

// Returns the first readable path among these fixed locations, or an empty string when none is
// readable.
std::string fakeTimeLibrary() {
    const char *const candidates[] = {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                      "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                                      "/usr/lib/faketime/libfaketime.so.1"};
    for (const char *c : candidates)
        if (access(c, R_OK) == 0) return c;
    return "";
}

std::vector<std::string> frozenClockEnv(const Xvfb &x, const std::string &when) {
    // TZ=UTC makes the applet's local time equal to the UTC moment that FAKETIME holds.
    return {"DISPLAY=" + x.name, "LD_PRELOAD=" + fakeTimeLibrary(), "FAKETIME=" + when, "TZ=UTC"};
}

namespace {

// Depth-first and pre-order: a window is tested before its children, and the children in the order
// XQueryTree gives them. The first match found is returned.
Window searchTree(Display *display, Window window, const char *suffix) {
    XClassHint hint;
    // XGetClassHint allocates both strings, so they are freed right after the name is copied.
    if (XGetClassHint(display, window, &hint)) {
        std::string name = hint.res_name ? hint.res_name : "";
        XFree(hint.res_name);
        XFree(hint.res_class);
        size_t n = std::strlen(suffix);
        // This is a suffix test: "under-test" matches "vandrel-under-test", but "vandrel" does
        // not.
        if (name.size() >= n && name.compare(name.size() - n, n, suffix) == 0) return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; i++)
        found = searchTree(display, children[i], suffix);
    if (children) XFree(children);
    return found;
}

// Discards X errors such as BadWindow, raised when a window vanishes between XQueryTree and a
// later request about it.
int ignoreError(Display *, XErrorEvent *) {
    return 0;
}

} // namespace

Window findWindowByClass(Display *display, const char *suffix, double seconds) {
    // The window manager creates and destroys frames while the tree is walked.
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreError);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Window w = None;
    for (;;) {
        w = searchTree(display, DefaultRootWindow(display), suffix);
        if (w != None || std::chrono::steady_clock::now() > deadline) break;
        sleepSeconds(0.02);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    return w;
}

Window iconWindowOf(Display *display, Window main, double seconds, Window except) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        Window icon = None;
        // A main of None skips the hint query, so the loop only waits out the deadline.
        if (XWMHints *hints = main ? XGetWMHints(display, main) : nullptr) {
            if (hints->flags & IconWindowHint) icon = hints->icon_window;
            XFree(hints);
        }
        if ((icon != None && icon != except) || std::chrono::steady_clock::now() > deadline)
            return icon == except ? None : icon;
        sleepSeconds(0.02);
    }
}

bool waitViewable(Display *display, Window window, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        XWindowAttributes a;
        // IsViewable needs the window and all of its ancestors to be mapped.
        if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        sleepSeconds(0.02);
    }
}

std::string faceWithin(Display *display, Window window, const Face &want, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Starts as "never shown" so that a timeout before the window is viewable reports that;
    // otherwise the last difference seen is returned.
    std::string difference = "never shown";
    for (;;) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable) {
            difference = firstPanelDifference(readFace(display, window, 0, 0, want.size), want);
            if (difference.empty()) return difference;
        }
        if (std::chrono::steady_clock::now() > deadline) return difference;
        sleepSeconds(0.02);
    }
}

Face readFace(Display *display, Drawable drawable, int x, int y, int size) {
    XImage *image = XGetImage(display, drawable, x, y, size, size, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("XGetImage failed");
    Colormap colormap = DefaultColormap(display, DefaultScreen(display));
    // Each distinct pixel value costs one XQueryColor round trip; later pixels with the same value
    // come from this cache.
    std::map<unsigned long, Rgb> known;
    Face face(size);
    for (int j = 0; j < size; j++)
        for (int i = 0; i < size; i++) {
            unsigned long pixel = XGetPixel(image, i, j);
            auto it = known.find(pixel);
            if (it == known.end()) {
                XColor c;
                c.pixel = pixel;
                XQueryColor(display, colormap, &c);
                // XColor channels are 16 bits wide; their top 8 bits are packed as 0xRRGGBB, so a
                // red of 0xFFFF alone gives 0xFF0000.
                Rgb rgb = (c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8);
                it = known.emplace(pixel, rgb).first;
            }
            face.at(i, j) = it->second;
        }
    XDestroyImage(image);
    return face;
}

Face readPngFace(const std::string &path) {
    std::string command = "pngtopnm '" + path + "'";
    // popen runs the command through the shell, which is why the path is placed between single
    // quotes.
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run pngtopnm");
    int width = 0, height = 0, maximum = 0;
    // The header must be binary P6 with a maximum of 255, which means one byte per channel.
    if (std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maximum) != 3 || maximum != 255 ||
        width < FACE_SIZE || height < FACE_SIZE) {
        pclose(pipe);
        throw std::runtime_error("not a 64x64 or larger PNG: " + path);
    }
    std::fgetc(pipe); // the single white space after the header
    std::vector<unsigned char> rgb(3u * width * height);
    size_t got = std::fread(rgb.data(), 1, rgb.size(), pipe);
    pclose(pipe);
    if (got != rgb.size()) throw std::runtime_error("short PNG: " + path);
    Face face;
    for (int y = 0; y < FACE_SIZE; y++)
        for (int x = 0; x < FACE_SIZE; x++) {
            // Rows are width pixels of 3 bytes each, and only the top-left 64x64 pixels are
            // copied. With a width of 128, pixel (0,1) starts at byte 384.
            const unsigned char *p = &rgb[3u * (y * width + x)];
            face.at(x, y) = p[0] << 16 | p[1] << 8 | p[2];
        }
    return face;
}

void sleepSeconds(double seconds) {
    // Fractions of a second are honoured, so 0.02 sleeps for about 20 ms.
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
