// SPDX-License-Identifier: GPL-2.0-or-later
#include "cmdline/saved.h"
#include "cmdline/words.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// A report is three short lines: a file larger than this is not one (and /dev/zero ends).
constexpr std::size_t LARGEST_FILE = 4096;

enum Key { LONGITUDE, MEASURED, DRIFT, KEYS };
const char *const KEY_NAMES[KEYS] = {"longitude", "measured", "drift"};
using Reader = std::string (*)(std::optional<std::string_view>, Written, Spot &);
const Reader KEY_READERS[KEYS] = {readLongitude, readMeasured, readDrift};
// Some editors begin a UTF-8 file with it.
constexpr std::string_view BYTE_ORDER_MARK = "\xef\xbb\xbf";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole file into text: what is wrong, or nothing. An absent file is told by absent.
std::string readWhole(const std::string &path, std::string &text, bool &absent) {
    absent = false;
    // Not blocking, so that a FIFO put there cannot hold the start-up.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat link;
        // A link that leads nowhere is a file meant to be there, not an absent one.
        absent = error == ENOENT && lstat(path.c_str(), &link) != 0;
        if (absent) return "";
        if (error == ENOENT) return "cannot read " + path + ": a link to nothing";
        return "cannot read " + path + ": " + std::strerror(error);
    }
    struct stat st;
    std::string wrong;
    if (fstat(fd, &st) != 0)
        wrong = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        wrong = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        wrong = "not a regular file";
    char block[LARGEST_FILE + 1];
    std::size_t size = 0;
    while (wrong.empty() && size < sizeof block) {
        const ssize_t n = read(fd, block + size, sizeof block - size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) wrong = std::strerror(errno);
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    close(fd);
    if (!wrong.empty()) return "cannot read " + path + ": " + wrong;
    if (size > LARGEST_FILE)
        return path + " is larger than " + std::to_string(LARGEST_FILE) + " bytes: not a report";
    text.assign(block, size);
    return "";
}

// One "name = value" line into spot; what is wrong with it, or nothing.
std::string takeLine(std::string_view text, bool (&seen)[KEYS], Spot &spot) {
    const std::size_t equals = text.find('=');
    if (equals == text.npos)
        return "a line is \"NAME = VALUE\" or a comment after \"#\", not " + quotedWord(text);
    const std::string_view name = trimmed(text.substr(0, equals));
    const std::string_view value = trimmed(text.substr(equals + 1));
    int key = 0;
    while (key < KEYS && name != KEY_NAMES[key]) key++;
    if (key == KEYS) return quotedWord(name) + " is not longitude, measured or drift";
    if (seen[key]) return std::string(KEY_NAMES[key]) + " is given twice";
    seen[key] = true;
    return KEY_READERS[key](value, Written::SPOT_FILE, spot);
}

// A home folder named by the environment, or else by the password file; empty when neither
// names an absolute one.
std::string homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd *entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return "";
}

// folder/name without a doubled slash, whatever slashes folder ends in.
std::string inFolder(std::string folder, const char *name) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder + "/" + name;
}

} // namespace

std::string readSpotReport(const std::string &path, std::string_view text, Spot &spot) {
    bool seen[KEYS] = {};
    Spot report;
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    int number = 0;
    while (!text.empty()) {
        number++;
        const std::size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
        one = trimmed(one.substr(0, one.find('#')));
        if (one.empty()) continue;
        if (std::string wrong = takeLine(one, seen, report); !wrong.empty())
            return path + ":" + std::to_string(number) + ": " + wrong;
    }
    if (!seen[LONGITUDE] || !seen[MEASURED])
        return path + " gives no " + (seen[LONGITUDE] ? "measured date" : "longitude") +
               ": a report is a longitude with the date it was measured";
    report.from = SpotFrom::SPOT_FILE;
    spot = report;
    return "";
}

std::string spotFilePath() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return inFolder(config, "vandrel/spot");
    const std::string home = homeFolder();
    return home.empty() ? "" : inFolder(home, ".config/vandrel/spot");
}

std::string takeSpotFile(CommandLine &line) {
    const bool list = line.mode == Mode::TRANSITS;
    if (line.mode != Mode::APPLET && !list) return "";
    Spot &spot = line.spot;
    const bool given = spot.from != SpotFrom::NOWHERE;
    // A date or a drift without a longitude is no report: the line is left to say it.
    const bool wanted = given ? spot.from == SpotFrom::FALLBACK : !spot.dated && !spot.driftGiven;
    const std::string path = wanted ? spotFilePath() : "";
    std::string text;
    bool absent = true;
    if (!path.empty())
        if (std::string wrong = readWhole(path, text, absent); !wrong.empty()) return wrong;
    if (!absent) return readSpotReport(path, text, spot);
    if (list && !given)
        return std::string(TRANSITS_LONGITUDE) +
               (wanted
                    ? ", or a report in the spot file, " + (path.empty() ? SPOT_FILE_SHOWN : path)
                    : "");
    return "";
}
