// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/zone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The system's folder of zone files, used when TZDIR is unset or empty.
const char *const ZONE_FOLDER = "/usr/share/zoneinfo";
// Read as UTC whether or not the zone files are installed (a minimal system has none).
const char *const UTC_NAMES[] = {"UTC", "UTC0", "GMT", "GMT0", "UCT", "Universal", "Zulu"};

// A POSIX rule's standard name and offset, "CET-1" or "<+0330>-3:30"; what follows them (the
// summer time's name and rules) the C library reads or ignores as it may.
bool posixRule(const char *p) {
    // A quoted name must hold at least three characters between its brackets: "<+03>" passes,
    // while "<ab>" (end - p of 3) or a name with no '>' fails.
    if (*p == '<') {
        const char *end = std::strchr(p, '>');
        if (end == nullptr || end - p < 4) return false;
        p = end + 1;
    } else {
        const char *name = p;
        while (std::isalpha(static_cast<unsigned char>(*p))) p++;
        // An unquoted name needs at least three letters: "CET-1" passes, "EU-1" stops after two
        // and fails.
        if (p - name < 3) return false;
    }
    if (*p == '+' || *p == '-') p++;
    // After an optional sign a digit must follow, so a bare "CET" with no offset is not a rule and
    // is looked for as a zone file instead.
    return std::isdigit(static_cast<unsigned char>(*p));
}

// A zone file, which begins "TZif", not just any file (TZ=/etc/passwd).
bool zoneFile(const std::string &path) {
    struct stat st;
    // Only a regular file is opened, so a folder or a device is refused before any read.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char magic[4];
    // A file shorter than four bytes, or one that starts with other bytes, is refused.
    const bool zone = read(fd, magic, sizeof magic) == sizeof magic &&
                      std::memcmp(magic, "TZif", sizeof magic) == 0;
    close(fd);
    return zone;
}

} // namespace

bool zoneKnown(const char *tz) {
    // Unset or empty means the system's zone, accepted without a look.
    if (tz == nullptr || *tz == '\0') return true;
    // The leading colon is dropped before any test, so ":UTC" matches like "UTC".
    if (*tz == ':') tz++;
    for (const char *name : UTC_NAMES)
        if (std::strcmp(tz, name) == 0) return true;
    if (posixRule(tz)) return true;
    // An absolute path is checked as it stands; any other name is joined to the folder,
    // "Europe/Paris" to "/usr/share/zoneinfo/Europe/Paris".
    if (*tz == '/') return zoneFile(tz);
    const char *folder = std::getenv("TZDIR");
    return zoneFile(std::string(folder && *folder ? folder : ZONE_FOLDER) + "/" + tz);
}

namespace {

std::string formatted(const char *format, const std::tm &when) {
    char text[64] = "";
    std::strftime(text, sizeof text, format, &when);
    return text;
}

std::string utcAs(const char *format, std::time_t t) {
    std::tm when;
    return gmtime_r(&t, &when) ? formatted(format, when) : "";
}

std::string localAs(const char *format, std::time_t t) {
    std::tm when;
    return localtime_r(&t, &when) ? formatted(format, when) : "";
}

constexpr std::size_t ZONE_WIDTH = 5;

} // namespace

bool localDiffers(std::time_t t) {
    std::tm when;
    // tm_gmtoff is the local offset east of UTC in seconds, so zero means the local clock reads as
    // UTC.
    return localtime_r(&t, &when) != nullptr && when.tm_gmtoff != 0;
}

std::string zoneAt(std::time_t t) {
    std::tm when;
    if (localtime_r(&t, &when) == nullptr) return "";
    const std::string name = formatted("%Z", when);
    const bool saysUtc = name == "UTC" || name == "GMT" || name == "UT" || name == "Z";
    // With TZ=UTC+3 the name is "UTC" but tm_gmtoff is -10800, so "%z" gives "-0300" instead.
    if (name.empty() || name.size() > ZONE_WIDTH || (saysUtc && when.tm_gmtoff != 0))
        return formatted("%z", when);
    return name;
}

std::string utcMinute(std::time_t t) {
    return utcAs("%Y-%m-%d %H:%M UTC", t);
}

std::string localMinute(std::time_t t, int width) {
    std::string zone = zoneAt(t);
    if (static_cast<int>(zone.size()) < width) zone.resize(width, ' ');
    return localAs("%a %H:%M ", t) + zone;
}

std::string minuteWords(std::time_t t, bool local, std::time_t day) {
    // The "%F" strings compare UTC dates, so the date is written only when t falls on another UTC
    // day than day.
    const bool sameDay = utcAs("%F", t) == utcAs("%F", day);
    std::string words = utcAs(sameDay ? "%H:%M UTC" : "%F %H:%M UTC", t);
    if (local)
        words += " (" +
                 localAs(localAs("%F", t) == localAs("%F", day) ? "%H:%M " : "%a %H:%M ", t) +
                 zoneAt(t) + ")";
    return words;
}

std::string spanWords(std::time_t from, std::time_t to, bool local) {
    std::string words = "from " + utcAs("%H:%M", from) + " to " + utcAs("%H:%M UTC", to);
    if (local) {
        const std::string fromZone = zoneAt(from), toZone = zoneAt(to);
        // The start's zone is written only when it differs from the end's, as across a change to
        // summer time.
        words += " (" + localAs("%H:%M", from) + (fromZone == toZone ? "" : " " + fromZone) +
                 " to " + localAs("%H:%M ", to) + toZone + ")";
    }
    return words;
}
