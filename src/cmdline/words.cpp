// SPDX-License-Identifier: GPL-2.0-or-later
#include "cmdline/words.h"

#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The count digits of text from at, and nothing else there.
bool digitsAt(std::string_view text, size_t at, size_t count, int &value) {
    const char *first = text.data() + at, *last = first + count;
    if (*first < '0' || *first > '9') return false; // from_chars would take a minus sign
    auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

} // namespace

std::int32_t parseSpotArgument(const char *text) {
    const char *p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    if (*p == '+') {
        p++;
        if (*p < '0' || *p > '9') return 0; // a second sign ends the number before it starts
    }
    std::int32_t value = 0;
    auto [last, error] = std::from_chars(p, p + std::strlen(p), value);
    if (error == std::errc::result_out_of_range) return *p == '-' ? INT32_MIN : INT32_MAX;
    return error == std::errc() ? value : 0;
}

bool readNumber(const char *text, int low, int high, int &value) {
    const char *end = text + std::strlen(text);
    int n = 0;
    auto [last, error] = std::from_chars(text, end, n);
    if (error != std::errc() || last != end || n < low || n > high) return false;
    value = n;
    return true;
}

bool readDecimal(std::string_view text, double &value) {
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text[0] == '-') return false; // one sign, not "+-"
    }
    // from_chars alone would take "inf", "nan" and exponents too.
    if (text.find_first_of("0123456789") == text.npos ||
        text.find_first_not_of("-.0123456789") != text.npos || text.find('-', 1) != text.npos ||
        text.find('.') != text.rfind('.'))
        return false;
    auto [last, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return error == std::errc() && last == text.data() + text.size();
}

bool isPosition(const char *text) {
    const char *p = text;
    for (int part = 0; part < 2; part++) {
        if (*p != '+' && *p != '-') return false;
        p++;
        int value;
        auto [last, error] = std::from_chars(p, p + std::strlen(p), value);
        if (error != std::errc() || last == p || *p == '-' || *p == '+') return false;
        p = last;
    }
    return *p == '\0';
}

bool readDate(std::string_view s, std::time_t &utc) {
    using namespace std::chrono;
    if ((s.size() != 10 && s.size() != 16) || s[4] != '-' || s[7] != '-') return false;
    if (s.size() == 16 && (s[10] != 'T' || s[13] != ':')) return false;
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    if (!digitsAt(s, 0, 4, y) || !digitsAt(s, 5, 2, m) || !digitsAt(s, 8, 2, d)) return false;
    if (s.size() == 16 && (!digitsAt(s, 11, 2, hh) || !digitsAt(s, 14, 2, mm))) return false;
    const year_month_day date{year{y}, month{static_cast<unsigned>(m)},
                              day{static_cast<unsigned>(d)}};
    if (!date.ok() || hh > 23 || mm > 59) return false;
    const sys_seconds start = sys_days{date} + hours{hh} + minutes{mm};
    utc = start.time_since_epoch().count();
    return true;
}

std::string quotedWord(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown + "\"";
}
