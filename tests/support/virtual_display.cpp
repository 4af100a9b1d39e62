// SPDX-License-Identifier: GPL-2.0-or-later
#include "virtual_display.h"
#include "waiting.h"
#include "window_tree.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// A number is skipped when it has a lock file, a socket file, or an abstract socket, which
// /proc/net/unix lists with a leading '@'.
std::string unusedDisplay() {
    std::ifstream sockets("/proc/net/unix");
    // The socket table is read once, before the loop, and searched for each number.
    const std::string listening((std::istreambuf_iterator<char>(sockets)), {});
    for (int n = 900; n < 1000; n++) {
        const std::string number = std::to_string(n);
        std::error_code ignored;
        if (std::filesystem::exists("/tmp/.X" + number + "-lock", ignored) ||
            std::filesystem::exists("/tmp/.X11-unix/X" + number, ignored) ||
            listening.find("@/tmp/.X11-unix/X" + number + "\n") != std::string::npos)
            continue;
        return ":" + number;
    }
    throw std::runtime_error("no display number from 900 to 999 is free");
}

// With -displayfd, Xvfb writes the display number it chose, ending in a newline, to that
// descriptor once it accepts clients; keepFd keeps the descriptor open in the child.
Xvfb startXvfb(const std::string &screen, const std::vector<std::string> &options) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    Xvfb x;
    std::vector<std::string> argv = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                     "-screen",   "0",          screen,
                                     "-nolisten", "tcp",        "-noreset"};
    argv.insert(argv.end(), options.begin(), options.end());
    x.server = spawn(argv, {}, false, fds[1]);
    // The parent's copy of the write end must be closed, or the read below would never see the end
    // of the pipe if Xvfb exited without writing.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // Empty when the pipe ended before a single digit came, that is, when Xvfb ended without
    // choosing a display.
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    x.name = ":" + number;
    return x;
}

Child startWindowManager(const Xvfb &x, const std::vector<std::string> &argv,
                         const std::vector<std::string> &env, double seconds) {
    std::vector<std::string> wmEnv = {"DISPLAY=" + x.name};
    wmEnv.insert(wmEnv.end(), env.begin(), env.end());
    // Not captured: the window manager's output goes to /dev/null.
    Child wm = spawn(argv, wmEnv, false);
    Display *display = XOpenDisplay(x.name.c_str());
    if (!display) throw std::runtime_error("cannot connect to " + x.name);
    // Several window managers announce themselves before their startup is over, and a window
    // mapped in that gap can go unmanaged; a probe window that gets a frame, or that one which
    // frames none lists among its clients, shows they manage.
    Window root = DefaultRootWindow(display);
    Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XClassHint probeClass = {const_cast<char *>("probe"), const_cast<char *>("Probe")};
    XSetClassHint(display, probe, &probeClass);
    XStoreName(display, probe, "probe");
    int round = 0;
    bool managed = waitUntil(seconds, [&] {
        // Mapped afresh now and then: some adopt only windows whose mapping they see.
        if (round++ % 25 == 0) XUnmapWindow(display, probe);
        XMapWindow(display, probe);
        XSync(display, False);
        Window parent = parentOf(display, probe);
        const auto clients = listProperty(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
        // Either the probe has a parent other than the root, which is a frame, or it is listed in
        // the root's _NET_CLIENT_LIST.
        return (parent != None && parent != root) ||
               std::find(clients.begin(), clients.end(), probe) != clients.end();
    });
    // The probe and the connection are dropped before the check, so they go whether or not the
    // manager showed up.
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    if (!managed)
        throw std::runtime_error(argv[0] + " managed no window on " + x.name + " within " +
                                 std::to_string(seconds) + " s");
    return wm;
}

// Waits the default 15 s for Openbox to manage windows.
Child startOpenbox(const Xvfb &x, const std::string &home) {
    return startWindowManager(x, {"openbox", "--sm-disable"}, {"HOME=" + home});
}
