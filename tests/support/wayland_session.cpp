// SPDX-License-Identifier: GPL-2.0-or-later
#include "wayland_session.h"

#include "frozen_applet.h"
#include "waiting.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The account created and used for the session when the tests run as root.
constexpr const char *USER = "vandrel-test";

// The applet under the name "vandrel", so that its class is that, on the frozen clock, with
// the sanitizers' options of this test, which the session's clean environment would not pass
// on. The session's user may not be able to enter the folders of the build (a checkout in a
// home of mode 0700), so the applet and the files the options name are copied to the runtime
// folder, which is that user's.
void writeLauncher(const WaylandSession &s) {
    namespace fs = std::filesystem;
    // Copied into the runtime folder, which the session's user owns by then.
    const std::string applet = s.runtime.path + "/vandrel-applet";
    fs::copy_file(builtVandrel(), applet);
    chmod(applet.c_str(), 0755);
    std::ofstream launcher(s.runtime.path + "/vandrel");
    launcher << "#!/bin/bash\n";
    // Only the sanitizer variables set in the test's environment are passed on.
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        const char *set = std::getenv(name);
        if (!set) continue;
        std::string value = set;
        const std::string key = "suppressions=";
        // For "halt_on_error=1:suppressions=/x/a.supp:verbosity=0", the path runs from after
        // "suppressions=" to the next ':' and is replaced by the copy's path; with no ':' after
        // it, the path runs to the end of the value.
        if (const size_t at = value.find(key); at != std::string::npos) {
            const size_t from = at + key.size(), to = value.find(':', from);
            const std::string copy = s.runtime.path + "/" + name + ".supp";
            fs::copy_file(value.substr(from, to - from), copy);
            chmod(copy.c_str(), 0644);
            value.replace(from, to == std::string::npos ? to : to - from, copy);
        }
        launcher << "export " << name << "='" << value << "'\n";
    }
    // The applet runs with the fake time library preloaded, the clock frozen at MILLENNIUM_NOON
    // and TZ set to UTC; exec -a makes its argv[0] "vandrel".
    launcher << "export LD_PRELOAD=" << fakeTimeLibrary() << " FAKETIME='" << MILLENNIUM_NOON
             << "' TZ=UTC\nexec -a vandrel " << applet << " \"$@\"\n";
    launcher.close();
    chmod((s.runtime.path + "/vandrel").c_str(), 0755);
}

// as is empty unless the tests run as root, and then the session runs as the test's own user.
std::string who(const WaylandSession &s) {
    return s.as.empty() ? "this test's user" : USER;
}

// The compositor's command line on its headless backend.
std::vector<std::string> serverCommand(const WaylandSession &s) {
    const std::string log = s.runtime.path + "/" + s.compositor + ".log";
    // With sh -c, the first word after the script becomes $0, so the log path is weston's standard
    // error; weston alone is given a fixed socket name.
    if (s.compositor == "weston")
        return {"sh", "-c", "exec weston --backend=headless-backend.so --socket=wayland-1 2>\"$0\"",
                log};
    if (s.compositor == "labwc")
        return {"sh", "-c", "exec labwc -C \"$0\" 2>\"$1\"", s.runtime.path, log};
    // sway for any other compositor name, with the config written by startSession.
    return {"sh", "-c", "exec sway -c \"$0\" 2>\"$1\"", s.runtime.path + "/config", log};
}

} // namespace

// Returns a message for the first program the shell cannot find, or "" when all of them are there.
std::string missingPrograms(const std::vector<std::string> &programs) {
    for (const std::string &program : programs)
        if (std::system(("command -v " + program + " >/dev/null").c_str()) != 0)
            return program + " is not installed";
    return "";
}

// Puts the setpriv words in front of argv when running as root; otherwise argv is unchanged.
std::vector<std::string> asSessionUser(const WaylandSession &s, std::vector<std::string> argv) {
    argv.insert(argv.begin(), s.as.begin(), s.as.end());
    return argv;
}

// Returns "" once the compositor has made its socket, or a reason otherwise; adoptOrphans comes
// first so that descendants() finds whatever the compositor starts.
std::string startSession(WaylandSession &s, const std::string &compositor,
                         const std::string &swayConfig) {
    s.compositor = compositor;
    adoptOrphans();
    if (geteuid() == 0) {
        if (!getpwnam(USER)) {
            Child add = spawn(
                {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", USER});
            // waitForExit gives -1 when useradd is still running after 30 s, and that fails here
            // too.
            if (waitForExit(add, 30) != 0) return "useradd: " + readAll(add.err);
        }
        const passwd *user = getpwnam(USER);
        if (!user || chown(s.runtime.path.c_str(), user->pw_uid, user->pw_gid) != 0)
            return std::string("cannot give the runtime folder to ") + USER;
        // setpriv runs the program itself, where runuser would stand between it and a signal.
        s.as = {"setpriv", "--reuid", USER, "--regid", USER, "--init-groups", "--"};
    }
    // Only the owner may enter the folder: after the chown above, the session's user.
    chmod(s.runtime.path.c_str(), 0700);
    // Written for every compositor: sway reads it as its config, and labwc is given the folder
    // itself.
    std::ofstream(s.runtime.path + "/config") << swayConfig;
    chmod((s.runtime.path + "/config").c_str(), 0644);
    writeLauncher(s);
    // Whether the session's user can run it at all, before the compositor is asked to.
    Child probe = spawn(asSessionUser(s, {s.runtime.path + "/vandrel", "--version"}));
    // Standard error is read to its end before waiting, so a probe that writes much cannot block
    // on a full pipe; only its first line is reported.
    const std::string probeErr = readAll(probe.err);
    if (waitForExit(probe, 30) != 0)
        return "the applet copied to " + s.runtime.path + " cannot be run as " + who(s) + ": " +
               probeErr.substr(0, probeErr.find('\n'));
    // env -i starts from an empty environment, and the compositor gets only these variables and a
    // headless, software-rendered backend with no input devices.
    std::vector<std::string> argv = {"env",
                                     "-i",
                                     "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                     "XDG_RUNTIME_DIR=" + s.runtime.path,
                                     "WLR_BACKENDS=headless",
                                     "WLR_LIBINPUT_NO_DEVICES=1",
                                     "WLR_RENDERER=pixman"};
    for (const std::string &word : serverCommand(s)) argv.push_back(word);
    s.server = spawn(asSessionUser(s, argv), {}, false);
    const std::string log = s.runtime.path + "/" + compositor + ".log";
    // Polls for a socket named wayland-… in the runtime folder, or for the server ending;
    // waitForExit with 0 s checks once and, if the server has ended, reaps it.
    if (!waitUntil(30, [&] {
            return !(s.wayland = findInRuntime(s, "wayland-")).empty() ||
                   waitForExit(s.server, 0) != -1;
        }))
        return compositor + " did not start within 30 s as " + who(s);
    // No socket means the server ended first; the last line of its log tells why.
    if (s.wayland.empty())
        return compositor + " ended at start as " + who(s) + ": " + lastLine(log);
    if (compositor == "sway" &&
        !waitUntil(30, [&] { return !(s.swaySocket = findInRuntime(s, "sway-ipc.")).empty(); }))
        return "sway made no IPC socket within 30 s";
    return "";
}

std::vector<std::string> sessionEnvironment(const WaylandSession &s) {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + s.runtime.path,
                                    "WAYLAND_DISPLAY=" + s.wayland};
    // SWAYSOCK is set only when sway made its IPC socket.
    if (!s.swaySocket.empty()) env.push_back("SWAYSOCK=" + s.runtime.path + "/" + s.swaySocket);
    return env;
}

// Reads standard output until the program closes it, then waits up to 30 s; its exit status is not
// looked at.
std::string inSession(const WaylandSession &s, std::vector<std::string> args) {
    std::vector<std::string> argv = sessionEnvironment(s);
    argv.insert(argv.begin(), "env");
    argv.insert(argv.end(), args.begin(), args.end());
    Child program = spawn(asSessionUser(s, argv));
    std::string out = readAll(program.out);
    waitForExit(program, 30);
    return out;
}

// The session's variables and env come after "-u DISPLAY", so an entry in env can set DISPLAY
// again.
Child startApplet(const WaylandSession &s, const std::vector<std::string> &args,
                  const std::vector<std::string> &env) {
    // No X display but one that env names.
    std::vector<std::string> argv = {"env", "-u", "DISPLAY"};
    for (const std::string &e : sessionEnvironment(s)) argv.push_back(e);
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(s.runtime.path + "/vandrel");
    argv.insert(argv.end(), args.begin(), args.end());
    return spawn(asSessionUser(s, argv));
}

// Returns the first match in directory order; a name holding ".lock" anywhere, such as
// "wayland-1.lock", is passed over, and a folder that cannot be read gives "".
std::string findInRuntime(const WaylandSession &s, const std::string &prefix) {
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(s.runtime.path, ignored)) {
        const std::string name = entry.path().filename();
        if (name.rfind(prefix, 0) == 0 && name.find(".lock") == std::string::npos) return name;
    }
    return "";
}

// Empty lines are skipped; a missing or empty file gives the placeholder.
std::string lastLine(const std::string &path) {
    std::ifstream in(path);
    std::string line, last = "(nothing in " + path + ")";
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

std::string grabScreen(const WaylandSession &s, const std::string &output) {
    const std::string picture = s.runtime.path + "/screen.png";
    // The old picture goes first, so a grim that fails leaves no stale file at the returned path.
    std::filesystem::remove(picture);
    if (output.empty())
        inSession(s, {"grim", picture});
    else
        inSession(s, {"grim", "-o", output, picture});
    return picture;
}
