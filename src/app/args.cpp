// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/applet.h"

#include <cctype>
#include <cstdint>
#include <cstring>

std::int32_t spotLongitude;
char satelliteLetters[4];

std::int32_t parseSpotArgument(const char *text) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    // Past 2^31 every further digit only confirms the clamp.
    std::int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        if (magnitude <= INT32_MAX + 1LL) magnitude = magnitude * 10 + (*p - '0');
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

namespace {

// Options that take the argument after them as their value.
bool takesValue(const char *argument) {
    return std::strcmp(argument, "-display") == 0 || std::strcmp(argument, "--scale") == 0;
}

} // namespace

const char *findSpotArgument(char *const *argv) {
    for (int i = 1; argv[i] != nullptr; i++)
        if (!takesValue(argv[i]) && !(i > 1 && takesValue(argv[i - 1]))) return argv[i];
    return nullptr;
}

ScaleOption findScale(char *const *argv) {
    ScaleOption option = {1, nullptr};
    for (int i = 1; argv[i] != nullptr; i++) {
        if (std::strcmp(argv[i], "--scale") != 0) continue;
        const char *value = argv[i + 1];
        // The scales are single digits: a sign, a leading zero or anything after the digit is
        // refused rather than guessed at.
        bool good = value != nullptr && value[0] >= '0' + MIN_SCALE &&
                    value[0] <= '0' + MAX_SCALE && value[1] == '\0';
        if (!good) return {0, value};
        option.scale = value[0] - '0';
    }
    return option;
}
