// SPDX-License-Identifier: GPL-2.0-or-later
#include "list/zone.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *const ZONE_FOLDER = "/usr/share/zoneinfo";
// Read as UTC whether or not the zone files are installed (a minimal system has none).
const char *const UTC_NAMES[] = {"UTC", "UTC0", "GMT", "GMT0", "UCT", "Universal", "Zulu"};

// A POSIX rule's standard name and offset, "CET-1" or "<+0330>-3:30"; what follows them (the
// summer time's name and rules) the C library reads or ignores as it may.
bool posixRule(const char *p) {
    if (*p == '<') {
        const char *end = std::strchr(p, '>');
        if (end == nullptr || end - p < 4) return false;
        p = end + 1;
    } else {
        const char *name = p;
        while (std::isalpha(static_cast<unsigned char>(*p))) p++;
        if (p - name < 3) return false;
    }
    if (*p == '+' || *p == '-') p++;
    return std::isdigit(static_cast<unsigned char>(*p));
}

bool fileThere(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool zoneKnown(const char *tz) {
    if (tz == nullptr || *tz == '\0') return true;
    if (*tz == ':') tz++;
    for (const char *name : UTC_NAMES)
        if (std::strcmp(tz, name) == 0) return true;
    if (posixRule(tz)) return true;
    if (*tz == '/') return fileThere(tz);
    const char *folder = std::getenv("TZDIR");
    return fileThere(std::string(folder && *folder ? folder : ZONE_FOLDER) + "/" + tz);
}
