// SPDX-License-Identifier: GPL-2.0-or-later
#include "desk_fixture.h"
#include "waiting.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Where the docks put the tile on a 640x480 screen.
constexpr Area TOP_LEFT = {0, 0, 4, 4}, TOP_RIGHT = {570, 0, 580, 4},
               RIGHT_MIDDLE = {570, 200, 580, 220}, RIGHT_EDGE = {570, 150, 580, 250},
               SECOND_DOCK_SLOT = {570, 60, 580, 70};
constexpr Area ANYWHERE = {0, 0, 640, 480};
// The same places for a tile of 128 pixels.
constexpr Area RIGHT_MIDDLE_2X = {506, 168, 516, 188}, SECOND_DOCK_SLOT_2X = {506, 124, 516, 134};

// clang-format off
const Desk DESKS[] = {
    // name             packages         command                      config         into home          starts container      place     companion
    {"Openbox",          "openbox",       {"openbox", "--sm-disable"}, nullptr,       nullptr,           false, nullptr,       TOP_LEFT, {}},
    {"Fluxbox",          "fluxbox",       {"fluxbox"},                 "fluxbox",     ".fluxbox",        false, nullptr,       RIGHT_MIDDLE, {}},
    {"Blackbox",         "blackbox",      {"blackbox"},                nullptr,       nullptr,           false, nullptr,       RIGHT_MIDDLE, {}},
    {"Pekwm",            "pekwm",         {"pekwm"},                   nullptr,       nullptr,           false, nullptr,       TOP_RIGHT, {}},
    {"IceWM",            "icewm",         {"icewm"},                   nullptr,       nullptr,           false, nullptr,       RIGHT_EDGE, {}},
    {"WindowMaker",      "wmaker",        {"wmaker"},                  "windowmaker", "GNUstep/Defaults", true,  nullptr,       SECOND_DOCK_SLOT, {}},
    {"AfterStepWharf",   "afterstep",     {"afterstep"},               "afterstep",   ".afterstep",      true,  "Wharf",       TOP_RIGHT, {}},
    {"FvwmButtons",      "fvwm",          {"fvwm"},                    "fvwm",        ".fvwm",           true,  "FvwmButtons", TOP_RIGHT, {}},
    // Each window manager's own start-up file, run the way Debian's sessions run it.
    {"OpenboxAutostart", "openbox",       {"openbox-session"},         "openbox",     ".config/openbox", true,  nullptr,       TOP_LEFT, {}},
    {"FluxboxStartup",   "fluxbox",       {"startfluxbox"},            "fluxbox",     ".fluxbox",        true,  nullptr,       RIGHT_MIDDLE, {}},
    {"PekwmStart",       "pekwm",         {"pekwm"},                   "pekwm",       ".pekwm",          true,  nullptr,       TOP_RIGHT, {}},
    {"IceWMStartup",     "icewm",         {"icewm-session"},           "icewm",       ".icewm",          true,  nullptr,       RIGHT_EDGE, {}},
    {"OpenboxWithPicom", "openbox picom", {"openbox", "--sm-disable"}, nullptr,       nullptr,           false, nullptr,       TOP_LEFT,
     {"picom", "--backend", "xrender", "--config", "/dev/null"}},
    // Twice the size; Window Maker's tiles set to 128 pixels in its own defaults, as WPrefs does.
    {"Openbox2x",        "openbox",       {"openbox", "--sm-disable"}, nullptr,       nullptr,           false, nullptr,       TOP_LEFT, {}, 2},
    {"Fluxbox2x",        "fluxbox",       {"fluxbox"},                 "fluxbox",     ".fluxbox",        false, nullptr,       RIGHT_MIDDLE_2X, {}, 2},
    {"WindowMaker2x",    "wmaker",        {"wmaker"},                  "windowmaker-2x", "GNUstep/Defaults", true, nullptr,    SECOND_DOCK_SLOT_2X, {}, 2},
    // An ordinary window, for desks without a dock and for a dock's own window manager.
    {"I3",               "i3",            {"i3"},                      "i3",          ".config/i3",      false, nullptr,       ANYWHERE, {}, 1, {"-w"}},
    {"I3At2x",           "i3",            {"i3"},                      "i3",          ".config/i3",      false, nullptr,       ANYWHERE, {}, 2, {"-w"}},
    {"Awesome",          "awesome",       {"awesome"},                 nullptr,       nullptr,           false, nullptr,       ANYWHERE, {}, 1, {"-w"}},
    {"JWM",              "jwm",           {"jwm"},                     nullptr,       nullptr,           false, nullptr,       ANYWHERE, {}, 1, {"-w"}},
    {"Bspwm",            "bspwm",         {"bspwm"},                   nullptr,       nullptr,           false, nullptr,       ANYWHERE, {}, 1, {"-w"}},
    {"OpenboxWindowed",  "openbox",       {"openbox", "--sm-disable"}, nullptr,       nullptr,           false, nullptr,       ANYWHERE, {}, 1, {"-w"}},
    {"OpenboxWindowedWithPicom", "openbox picom", {"openbox", "--sm-disable"}, nullptr, nullptr,        false, nullptr,       ANYWHERE,
     {"picom", "--backend", "xrender", "--config", "/dev/null"}, 1, {"-w"}},
    {"OpenboxAtAPlace",  "openbox",       {"openbox", "--sm-disable"}, nullptr,       nullptr,           false, nullptr,       ANYWHERE, {}, 1, {"-w", "-geometry", "+10+20"}},
};
// clang-format on

// Docks that moved between the releases the suite runs on: from a package's version on, the
// tile is elsewhere. IceWM 3.3.1 (Debian 12) stacks its dock apps in the middle of the right
// edge, 3.7.4 (Debian 13) at its top.
struct LaterPlace {
    const char *package;
    int major, minor;
    Area place;
};
const LaterPlace LATER_PLACES[] = {
    {"icewm", 3, 4, TOP_RIGHT},
};

// 2000-01-01 12:00 UTC, spot 80, the longitude the desks' configuration lines give: the angle
// from the central meridian is 92.9 degrees, so the spot is round the limb and unmarked.
Face millenniumSpot80() {
    return composedFace(-1, {{43, 28, 'I'}, {37, 34, 'E'}}, "4.62145");
}

int ignoreErrors(Display *, XErrorEvent *) {
    return 0;
}

// The installed version of a Debian package, as major and minor; 0.0 when it cannot be read.
std::pair<int, int> packageVersion(const std::string &package) {
    Child query = spawn({"dpkg-query", "-W", "-f=${Version}", package});
    const std::string version = readAll(query.out);
    waitForExit(query, 30);
    int major = 0, minor = 0;
    // An epoch ("1:") stands before the upstream version.
    const std::size_t colon = version.find(':');
    std::sscanf(version.c_str() + (colon == std::string::npos ? 0 : colon + 1), "%d.%d", &major,
                &minor);
    return {major, minor};
}

// Where the desk's dock puts the tile with the version of its window manager installed here.
Area placeOf(const Desk &desk) {
    for (const LaterPlace &later : LATER_PLACES)
        if (later.package == std::string(desk.packages) &&
            packageVersion(later.package) >= std::pair(later.major, later.minor))
            return later.place;
    return desk.place;
}

bool hasClass(Display *display, Window window, const std::string &name) {
    XClassHint hint;
    if (!XGetClassHint(display, window, &hint)) return false;
    bool found =
        (hint.res_name && name == hint.res_name) || (hint.res_class && name == hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return found;
}

// What keeps the applet from being properly docked on desk, or "" when nothing does.
std::string dockingProblem(Display *display, const Desk &desk, const Area &place, Window main,
                           Window icon, const Face &want) {
    WindowInfo m = inspect(display, main), i = inspect(display, icon);
    if (!m.onScreen && !i.onScreen) return "no tile on the screen";
    if (m.onScreen && i.onScreen && (std::abs(m.x - i.x) > 2 || std::abs(m.y - i.y) > 2))
        return "two tiles: the main window at " + std::to_string(m.x) + "," + std::to_string(m.y) +
               " and the icon window at " + std::to_string(i.x) + "," + std::to_string(i.y);
    // With both shown, one over the other, the one a window manager reparented is the tile.
    const bool iconIsTile = i.onScreen && (!m.onScreen || i.ancestors.front() != main);
    const WindowInfo &tile = iconIsTile ? i : m;
    const std::string where = " (" + std::to_string(tile.x) + "," + std::to_string(tile.y) + ")";
    if (tile.ancestors.size() < 2) return "the tile is a bare top-level window" + where;
    if (desk.container) {
        bool found = false;
        for (Window a : tile.ancestors) found = found || hasClass(display, a, desk.container);
        if (!found) return std::string("the tile is not inside ") + desk.container + where;
    }
    if (tile.x < place.left || tile.x > place.right || tile.y < place.top || tile.y > place.bottom)
        return "the tile is not in its dock's place" + where;
    Face seen = screenAt(display, tile.x, tile.y, want.size);
    std::string difference = firstPanelDifference(seen, want);
    if (!difference.empty()) return "the screen shows " + difference + where;
    // The shape: around the panel the screen shows the dock, not the face's teal border.
    const int scale = want.size / FACE_SIZE;
    for (int k = 0; k < 4 * scale; k++)
        if (seen.at(k, 30 * scale) == TEAL || seen.at(30 * scale, k) == TEAL)
            return "the face's border shows outside its shape" + where;
    return "";
}

bool hasState(Display *display, Window window, const char *state) {
    const auto states = listProperty(display, window, "_NET_WM_STATE", XA_ATOM);
    return std::find(states.begin(), states.end(), XInternAtom(display, state, False)) !=
           states.end();
}

// What keeps the applet from showing its face in an ordinary window, or "" when nothing does.
std::string windowedProblem(Display *display, Window main, const Face &want) {
    WindowInfo m = inspect(display, main);
    if (!m.onScreen) return "the window is not on the screen";
    if (!hasState(display, main, "_NET_WM_STATE_SKIP_TASKBAR"))
        return "the window would be in a task bar";
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, main, &a)) return "the window is gone";
    const std::string where = " (" + std::to_string(a.width) + "x" + std::to_string(a.height) +
                              " at " + std::to_string(m.x) + "," + std::to_string(m.y) + ")";
    // Floating at its own size; i3 makes a floating window at least 75 pixels wide.
    const int side = want.size;
    if (a.width < side || a.height != side || a.width > std::max(side, 75))
        return "the window is not at the face's size" + where;
    Face seen = screenAt(display, m.x + (a.width - side) / 2, m.y, side);
    std::string difference = firstPanelDifference(seen, want);
    return difference.empty() ? "" : "the screen shows " + difference + where;
}

bool onPath(const std::string &program) {
    return std::system(("command -v " + program + " >/dev/null").c_str()) == 0;
}

} // namespace

bool Desk::windowed() const {
    return std::find(options.begin(), options.end(), "-w") != options.end();
}

void PrintTo(const Desk &desk, std::ostream *out) {
    *out << desk.name;
}

std::string deskName(const testing::TestParamInfo<Desk> &info) {
    return info.param.name;
}

const std::vector<Desk> &allDesks() {
    static const std::vector<Desk> desks = [] {
        std::vector<Desk> docked;
        std::copy_if(std::begin(DESKS), std::end(DESKS), std::back_inserter(docked),
                     [](const Desk &d) { return !d.windowed(); });
        return docked;
    }();
    return desks;
}

std::vector<Desk> windowedDesks() {
    std::vector<Desk> desks;
    std::copy_if(std::begin(DESKS), std::end(DESKS), std::back_inserter(desks),
                 [](const Desk &d) { return d.windowed(); });
    return desks;
}

std::vector<Desk> desksNamed(std::initializer_list<std::string> names) {
    std::vector<Desk> desks;
    for (const Desk &d : DESKS)
        if (std::find(names.begin(), names.end(), d.name) != names.end()) desks.push_back(d);
    return desks;
}

void Desks::SetUp() {
    adoptOrphans();
    ASSERT_FALSE(fakeTimeLibrary().empty()) << "libfaketime is not installed";
    const Desk &desk = GetParam();
    std::vector<std::string> programs = {desk.command[0]};
    if (!desk.companion.empty()) programs.push_back(desk.companion[0]);
    for (const std::string &program : programs)
        if (!onPath(program)) {
            ASSERT_FALSE(std::getenv("CI")) << program << " is not installed";
            GTEST_SKIP() << program << " is not installed (Debian: " << desk.packages
                         << "; scripts/test installs it)";
        }
    if (desk.config) {
        fs::create_directories(fs::path(home.path) / desk.configAt);
        fs::copy(fs::path(VANDREL_SOURCE_DIR) / "docs/desks" / desk.config,
                 fs::path(home.path) / desk.configAt, fs::copy_options::recursive);
    }
    writeAppletWrapper();
    x = startXvfb();
    startDesk();
    display = XOpenDisplay(x.name.c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ignoreErrors); // the window managers' windows come and go under us
}

void Desks::TearDown() {
    if (display) XCloseDisplay(display);
    killDescendants();
    EXPECT_EQ(descendants(), std::vector<pid_t>{}) << "processes left behind";
}

// The desks start "vandrel" by name; this one is the build under test with a frozen clock.
void Desks::writeAppletWrapper() {
    fs::create_directories(home.path + "/bin");
    std::string path = home.path + "/bin/vandrel";
    std::ofstream(path) << "#!/bin/bash\nexport LD_PRELOAD=" << fakeTimeLibrary() << " FAKETIME='"
                        << MILLENNIUM_NOON << "' TZ=UTC\nexec -a vandrel " << builtVandrel()
                        << " \"$@\"\n";
    fs::permissions(path, fs::perms::owner_all);
}

// Sockets, run-time files and configuration in the desk's own home: bspwm otherwise names its
// socket in /tmp by the display's number alone, and one left by a desk of another user, or killed,
// on a display of that number keeps the next from starting.
std::vector<std::string> Desks::deskEnv() const {
    return {"DISPLAY=" + x.name,
            "HOME=" + home.path,
            "XDG_CONFIG_HOME=" + home.path + "/.config",
            "PATH=" + home.path + "/bin:" + std::getenv("PATH"),
            "XDG_RUNTIME_DIR=" + home.path,
            "BSPWM_SOCKET=" + home.path + "/bspwm-socket"};
}

void Desks::startDesk() {
    const Desk &desk = GetParam();
    // A desk that starts the applet itself needs no sign that it is ready, and one window
    // manager is better not asked: Window Maker, handed a probe window of ours during its
    // start-up, now and then hangs with the server grabbed (3 starts in 40 under load).
    wm = desk.configStartsApplet ? spawn(desk.command, deskEnv(), false)
                                 : startWindowManager(x, desk.command, deskEnv());
    if (!desk.companion.empty()) startCompanion();
    if (desk.configStartsApplet) return;
    std::vector<std::string> argv = {"vandrel"};
    argv.insert(argv.end(), desk.options.begin(), desk.options.end());
    if (desk.scale != 1) argv.insert(argv.end(), {"--scale", std::to_string(desk.scale)});
    argv.push_back("80");
    app = spawn(argv, deskEnv());
}

// A compositor is ready when it owns the screen's compositing-manager selection.
void Desks::startCompanion() {
    companion = spawn(GetParam().companion, deskEnv(), false);
    Display *d = XOpenDisplay(x.name.c_str());
    Atom selection = XInternAtom(d, "_NET_WM_CM_S0", False);
    bool owned = waitUntil(10, [&] { return XGetSelectionOwner(d, selection) != None; });
    XCloseDisplay(d);
    ASSERT_TRUE(owned) << GetParam().companion[0] << " did not start";
}

std::string Desks::waitUntilDocked(double seconds) {
    std::string problem = "the applet's window never appeared";
    const Area place = placeOf(GetParam());
    waitUntil(seconds, [&] {
        Window main = findWindowByClass(display, "vandrel", 0);
        Window icon = iconWindowOf(display, main);
        if (icon == None) return false;
        problem = dockingProblem(display, GetParam(), place, main, icon,
                                 enlarged(millenniumSpot80(), GetParam().scale));
        return problem.empty();
    });
    return problem;
}

std::string Desks::waitUntilShown(double seconds) {
    std::string problem = "the applet's window never appeared";
    waitUntil(seconds, [&] {
        Window main = findWindowByClass(display, "vandrel", 0);
        if (main == None) return false;
        problem = windowedProblem(display, main, enlarged(millenniumSpot80(), GetParam().scale));
        return problem.empty();
    });
    return problem;
}
