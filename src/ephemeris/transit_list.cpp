// SPDX-License-Identifier: GPL-2.0-or-later
// The transit list as the command line asks for it: its arguments, its window of time and the
// lines it prints.
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int DEFAULT_DAYS = 2, MAX_DAYS = 366;
constexpr double SECONDS_PER_DAY = 86400;
constexpr const char *DATE_FORMS = "YYYY-MM-DD or YYYY-MM-DDTHH:MM (UTC)";

struct Request {
    const char *longitude = nullptr;
    const char *days = nullptr;
    const char *from = nullptr;
    bool fromGiven = false;
};

bool isWholeNumber(const char *text, bool signAllowed) {
    if (signAllowed && (*text == '-' || *text == '+')) text++;
    if (*text == '\0') return false;
    for (; *text; text++)
        if (*text < '0' || *text > '9') return false;
    return true;
}

// The value of the digits of text at [at, at + count), or -1 when one is not a digit.
int digitsAt(const char *text, int at, int count) {
    int value = 0;
    for (int i = at; i < at + count; i++) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM", a real date and time of the Gregorian calendar.
bool readDate(const char *text, std::tm &utc) {
    const size_t length = std::strlen(text);
    if (length != 10 && length != 16) return false;
    if (text[4] != '-' || text[7] != '-') return false;
    if (length == 16 && (text[10] != 'T' || text[13] != ':')) return false;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = length == 16 ? digitsAt(text, 11, 2) : 0;
    const int minute = length == 16 ? digitsAt(text, 14, 2) : 0;
    static const int DAYS_IN_MONTH[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        return false;
    if (day > DAYS_IN_MONTH[month - 1] + (month == 2 && isLeapYear(year))) return false;
    utc = std::tm{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    return true;
}

// The arguments after the program name: "--transits" with the longitude after it, the days,
// "--from" with its date; an empty string on success, else what is wrong.
std::string readRequest(char *const *argv, Request &request) {
    for (int i = 1; argv[i] != nullptr; i++) {
        const char *a = argv[i];
        if (std::strcmp(a, "--transits") == 0) {
            request.longitude = argv[i + 1];
            if (request.longitude == nullptr) break;
            i++;
        } else if (std::strcmp(a, "--from") == 0) {
            request.fromGiven = true;
            request.from = argv[i + 1];
            if (request.from == nullptr) break;
            i++;
        } else if (request.days == nullptr && request.longitude != nullptr) {
            request.days = a;
        } else {
            return std::string(
                       "--transits takes a longitude, a number of days and --from, not \"") +
                   a + "\"";
        }
    }
    if (request.longitude == nullptr) return "--transits needs a longitude in whole degrees";
    if (!isWholeNumber(request.longitude, true))
        return std::string("--transits needs a longitude in whole degrees, not \"") +
               request.longitude + "\"";
    if (request.days != nullptr &&
        (!isWholeNumber(request.days, false) || std::strlen(request.days) > 3 ||
         std::atoi(request.days) < 1 || std::atoi(request.days) > MAX_DAYS))
        return std::string("the number of days must be a whole number from 1 to 366, not \"") +
               request.days + "\"";
    if (request.fromGiven && request.from == nullptr)
        return std::string("--from needs a date, ") + DATE_FORMS;
    return "";
}

// The applet's own reading, clamped to 32 bits, folded into 0 to 359 as the face folds it.
int foldedLongitude(const char *text) {
    long long degrees = std::strtoll(text, nullptr, 10);
    degrees = std::clamp<long long>(degrees, INT32_MIN, INT32_MAX) % 360;
    return static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
}

void printMinute(std::FILE *out, std::time_t t, bool local) {
    std::tm when;
    char text[64];
    if (local ? localtime_r(&t, &when) == nullptr : gmtime_r(&t, &when) == nullptr) return;
    std::strftime(text, sizeof text, local ? "%Y-%m-%d %H:%M %Z" : "%Y-%m-%d %H:%M UTC", &when);
    std::fputs(text, out);
}

// Whether the local clock reads otherwise than UTC at t.
bool localDiffers(std::time_t t) {
    std::tm when;
    return localtime_r(&t, &when) != nullptr && when.tm_gmtoff != 0;
}

} // namespace

bool asksForTransits(char *const *argv) {
    for (int i = 1; argv[i] != nullptr; i++)
        if (std::strcmp(argv[i], "--transits") == 0) return true;
    return false;
}

int listTransits(char *const *argv, std::time_t now, std::FILE *out, std::FILE *err) {
    tzset();
    Request request;
    std::string wrong = readRequest(argv, request);
    std::tm start;
    if (wrong.empty() && request.from && !readDate(request.from, start))
        wrong =
            std::string("--from needs a date, ") + DATE_FORMS + ", not \"" + request.from + "\"";
    // Without --from the window starts at the minute the clock is in, as its header says.
    const std::time_t thisMinute = now - ((now % 60) + 60) % 60;
    if (wrong.empty() && !request.from && gmtime_r(&thisMinute, &start) == nullptr)
        wrong = "the clock cannot be read as a date";
    const int days = request.days ? std::atoi(request.days) : DEFAULT_DAYS;
    // The day count and the clock in step from the window's start; both run evenly within the
    // span where the day count is true.
    const double firstDay = wrong.empty() ? daysSince1900(start) : 0;
    const std::time_t first = request.from ? timegm(&start) : thisMinute;
    if (wrong.empty() && (firstDay < FIRST_TRANSIT_DAY || firstDay + days > LAST_TRANSIT_DAY))
        wrong = "the ephemeris holds from 1900-03-01 to 2100-02-28, and these " +
                std::to_string(days) + " days go outside it";
    if (!wrong.empty()) {
        std::fprintf(err, "%s: %s\n", argv[0], wrong.c_str());
        return 1;
    }

    const int longitude = foldedLongitude(request.longitude);
    const double elongation = solarElongation(firstDay);
    std::fprintf(out, "System II longitude %d on Jupiter's central meridian, %d day%s from ",
                 longitude, days, days == 1 ? "" : "s");
    printMinute(out, first, false);
    std::fprintf(out, ":\n");
    const long degrees = std::lround(elongation);
    std::fprintf(out, "Jupiter stands %ld degree%s from the Sun", degrees, degrees == 1 ? "" : "s");
    if (elongation < UNOBSERVABLE_ELONGATION) std::fprintf(out, ": too close to it to be observed");
    std::fprintf(out, ".\n");

    // A transit belongs to the window when the minute it is shown at does, so that windows
    // that meet list each transit once.
    const double margin = 1.0 / 1440;
    const std::time_t end = first + static_cast<std::time_t>(days * SECONDS_PER_DAY);
    for (double d : findTransits(firstDay - margin, firstDay + days + margin, longitude)) {
        double seconds = static_cast<double>(first) + (d - firstDay) * SECONDS_PER_DAY;
        std::time_t minute = static_cast<std::time_t>(std::floor(seconds / 60 + 0.5)) * 60;
        if (minute < first || minute >= end) continue;
        printMinute(out, minute, false);
        if (localDiffers(minute)) {
            std::fputs("  ", out);
            printMinute(out, minute, true);
        }
        std::fputc('\n', out);
    }
    std::fprintf(out,
                 "Each degree of error in the spot's longitude moves these times by about %.2f "
                 "minutes.\nThe spot is well placed for about 50 minutes either side of each.\n",
                 MINUTES_PER_DEGREE);
    return 0;
}
