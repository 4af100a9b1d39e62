// SPDX-License-Identifier: GPL-2.0-or-later
#include "frozen_applet.h"
#include "window_tree.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

// The path comes from the VANDREL_BINARY macro set at build time.
std::string builtVandrel() {
    return VANDREL_BINARY;
}

// The lambda runs once per process, cached in the static. It takes the first line of the package
// listing that ends in "/libfaketime.so.1" after a non-empty prefix, dropping the newline. It
// yields empty when popen fails or no line matches.
std::string fakeTimeLibrary() {
    // Asked of dpkg, as the scripts ask it, so that the tests and the scripts find the same one.
    static const std::string path = [] {
        std::string found;
        FILE *list = popen("dpkg -L libfaketime 2>/dev/null", "r");
        if (!list) return found;
        char line[4096];
        const std::string name = "/libfaketime.so.1\n";
        while (found.empty() && std::fgets(line, sizeof line, list)) {
            std::string entry = line;
            if (entry.size() > name.size() &&
                entry.compare(entry.size() - name.size(), name.size(), name) == 0)
                found = entry.substr(0, entry.size() - 1);
        }
        pclose(list);
        return found;
    }();
    return path;
}

// libfaketime is preloaded into the child and reads FAKETIME; TZ=UTC makes the held time read as
// UTC.
std::vector<std::string> frozenClockEnv(const std::string &when) {
    return {"LD_PRELOAD=" + fakeTimeLibrary(), "FAKETIME=" + when, "TZ=UTC"};
}

std::vector<std::string> frozenClockEnv(const Xvfb &x, const std::string &when) {
    std::vector<std::string> env = frozenClockEnv(when);
    env.push_back("DISPLAY=" + x.name);
    return env;
}

// The display pointer is exchanged for null, so the moved-from object's destructor does not close
// the connection now owned here.
FrozenApplet::FrozenApplet(FrozenApplet &&other) noexcept
    : process(std::move(other.process)), display(std::exchange(other.display, nullptr)),
      main(other.main), icon(other.icon) {}

// Swapping hands this object's former connection to other, whose destructor closes it.
FrozenApplet &FrozenApplet::operator=(FrozenApplet &&other) noexcept {
    std::swap(process, other.process);
    std::swap(display, other.display);
    std::swap(main, other.main);
    std::swap(icon, other.icon);
    return *this;
}

FrozenApplet::~FrozenApplet() {
    if (display) XCloseDisplay(display);
}

// Throws before spawning when libfaketime is absent. The frozen variables come first and env is
// appended after them. The test's own connection opens after the spawn, and the window search then
// waits up to seconds for a window of class "vandrel".
FrozenApplet startFrozenApplet(const Xvfb &x, const std::vector<std::string> &args,
                               const std::string &when, bool capture,
                               const std::vector<std::string> &env, double seconds) {
    if (fakeTimeLibrary().empty()) throw std::runtime_error("libfaketime is not installed");
    std::vector<std::string> argv = {builtVandrel()};
    argv.insert(argv.end(), args.begin(), args.end());
    FrozenApplet applet;
    std::vector<std::string> frozen = frozenClockEnv(x, when);
    frozen.insert(frozen.end(), env.begin(), env.end());
    applet.process = spawn(argv, frozen, capture);
    applet.display = XOpenDisplay(x.name.c_str());
    if (!applet.display) throw std::runtime_error("cannot connect to " + x.name);
    applet.main = findWindowByClass(applet.display, "vandrel", seconds);
    // An ordinary window (-w) has no icon window to wait for.
    const bool windowed = std::find(args.begin(), args.end(), "-w") != args.end();
    // The icon lookup is skipped when no main window appeared or -w is among args, leaving icon as
    // None.
    if (applet.main != None && !windowed)
        applet.icon = iconWindowOf(applet.display, applet.main, seconds);
    return applet;
}
