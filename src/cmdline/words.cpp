// SPDX-License-Identifier: GPL-2.0-or-later
#include "cmdline/words.h"

#include <algorithm>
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

// The length of the UTF-8 sequence that text begins with, or 0 when it begins with none: a byte
// that no sequence begins with, a sequence cut short, one longer than it needs, a surrogate or
// past U+10FFFF.
std::size_t validAt(std::string_view text) {
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) return 1;
    std::size_t length;
    char32_t code;
    if (first >= 0xc2 && first <= 0xdf)
        length = 2, code = first & 0x1f;
    else if (first >= 0xe0 && first <= 0xef)
        length = 3, code = first & 0x0f;
    else if (first >= 0xf0 && first <= 0xf4)
        length = 4, code = first & 0x07;
    else
        return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; i++) {
        const unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// The length of the printable character text begins with, or 0: no control character, C0, DEL
// or C1, and nothing that is not UTF-8 reaches a terminal raw.
std::size_t printableAt(std::string_view text) {
    const std::size_t length = validAt(text);
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (length == 1 && (first < 0x20 || first == 0x7f)) return 0;
    // U+0080 to U+009F, the C1 controls, are 0xc2 0x80 to 0xc2 0x9f.
    if (length == 2 && first == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0) return 0;
    return length;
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

bool readPosition(const char *text, Position &position) {
    const char *p = text;
    int *values[2] = {&position.x, &position.y};
    bool *signs[2] = {&position.fromRight, &position.fromBottom};
    for (int part = 0; part < 2; part++) {
        if (*p != '+' && *p != '-') return false;
        *signs[part] = *p == '-';
        p++;
        auto [last, error] = std::from_chars(p, p + std::strlen(p), *values[part]);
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
    const auto escape = [&shown](std::string_view bytes) {
        for (const char c : bytes) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            shown += escaped;
        }
    };
    while (!text.empty()) {
        std::size_t length = printableAt(text);
        if (length > 0) {
            shown += text.substr(0, length);
        } else {
            // A control character whole, a byte that is no character alone.
            length = std::max<std::size_t>(validAt(text), 1);
            escape(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown + "\"";
}
