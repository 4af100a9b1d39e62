// SPDX-License-Identifier: GPL-2.0-or-later
#include "cmdline/saved.h"
#include "cmdline/words.h"
#include "ephemeris/timebase.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// A report is three short lines: a file larger than this is not one (and /dev/zero ends).
constexpr std::size_t LARGEST_FILE = 4096;

enum Key { LONGITUDE, MEASURED, DRIFT, KEYS };
const char *const KEY_NAMES[KEYS] = {"longitude", "measured", "drift"};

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
        absent = errno == ENOENT;
        return absent ? "" : "cannot read " + path + ": " + std::strerror(errno);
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

// One "name = value" line into line; what is wrong with it, or nothing.
std::string takeLine(std::string_view text, bool (&seen)[KEYS], CommandLine &line) {
    const std::size_t equals = text.find('=');
    if (equals == text.npos)
        return "a line is \"NAME = VALUE\" or a comment after \"#\", not " + quotedWord(text);
    const std::string_view name = trimmed(text.substr(0, equals));
    const std::string value(trimmed(text.substr(equals + 1)));
    int key = 0;
    while (key < KEYS && name != KEY_NAMES[key]) key++;
    if (key == KEYS) return quotedWord(name) + " is not longitude, measured or drift";
    if (seen[key]) return std::string(KEY_NAMES[key]) + " is given twice";
    seen[key] = true;
    switch (key) {
    case LONGITUDE: {
        double degrees;
        if (!readDecimal(value, degrees))
            return "longitude takes degrees, as 80 or 80.5, not " + quotedWord(value);
        line.longitude = foldDegrees(degrees);
        return "";
    }
    case MEASURED:
        if (!readDate(value.c_str(), line.measured) ||
            !measurementDay(line.measured, line.measuredDay))
            return "measured takes the date of the measurement, YYYY-MM-DD or "
                   "YYYY-MM-DDTHH:MM (UTC) from 1900-03-01 to 2100-02-28, not " +
                   quotedWord(value);
        return "";
    default:
        if (!readDecimal(value, line.drift) || std::fabs(line.drift) > DRIFT_LIMIT)
            return "drift takes degrees a month, a decimal from -" + std::to_string(DRIFT_LIMIT) +
                   " to " + std::to_string(DRIFT_LIMIT) + ", not " + quotedWord(value);
        return "";
    }
}

} // namespace

std::string readSpotReport(const std::string &path, std::string_view text, CommandLine &line) {
    bool seen[KEYS] = {};
    CommandLine report = line;
    report.drift = DEFAULT_DRIFT;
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
    report.saved = report.measuredGiven = report.longitudeGiven = true;
    report.driftGiven = seen[DRIFT];
    line = report;
    return "";
}

std::string spotFilePath() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/vandrel/spot";
    const char *home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.config/vandrel/spot";
    return "";
}

std::string takeSpotFile(CommandLine &line) {
    const bool list = line.mode == Mode::TRANSITS;
    if (line.mode != Mode::APPLET && !list) return "";
    const bool given = list ? line.longitudeGiven : line.spot != nullptr;
    // A date or a drift without a longitude is no report: the line is left to say it.
    const bool wanted = given ? line.unlessSaved : !line.measuredGiven && !line.driftGiven;
    const std::string path = wanted ? spotFilePath() : "";
    std::string text;
    bool absent = true;
    if (!path.empty())
        if (std::string wrong = readWhole(path, text, absent); !wrong.empty()) return wrong;
    if (!absent) return readSpotReport(path, text, line);
    if (list && !given)
        return std::string(TRANSITS_LONGITUDE) +
               (wanted
                    ? ", or a report in the spot file, " + (path.empty() ? SPOT_FILE_SHOWN : path)
                    : "");
    return "";
}
