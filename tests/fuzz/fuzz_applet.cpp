// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer target over everything that turns outside input into numbers and pixel places:
// the spot argument, the scale option, the transit list's arguments and place, any command line,
// any spot file, angle folding, the ephemeris for any day count, and the frame geometry for any
// ephemeris state.
// The first byte picks which; the rest is the input.
#include "applet/geometry.h"
#include "art/regions.h"
#include "cmdline/options.h"
#include "cmdline/saved.h"
#include "cmdline/words.h"
#include "ephemeris/ephemeris.h"
#include "ephemeris/timebase.h"
#include "ephemeris/transits.h"
#include "list/request.h"
#include "list/transit_list.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool inTurn(double a) {
    return a >= 0.0 && a <= TWO_PI;
}

double takeDouble(const std::uint8_t *data, size_t size, size_t at) {
    double d = 0;
    if (size >= at + sizeof d) std::memcpy(&d, data + at, sizeof d);
    return d;
}

// atoi's reading, clamped: strtol reads the same text and saturates at its own wider range.
void spotArgument(const std::uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str(); // up to the first NUL, as argv would hold it
    errno = 0;
    long long reference = std::strtoll(text.c_str(), nullptr, 10);
    if (reference > INT32_MAX) reference = INT32_MAX;
    if (reference < INT32_MIN) reference = INT32_MIN;
    check(parseSpotArgument(text.c_str()) == reference);
}

bool asksForText(const std::string &word) {
    return word == "-h" || word == "--help" || word == "--version";
}

// A scale is one of 1 to 4, exactly when the value is a whole number of that size written in
// digits alone; anything else is refused.
void scaleOption(const std::uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    char *argv[] = {const_cast<char *>("vandrel"), const_cast<char *>("--scale"), text.data(),
                    nullptr};
    CommandLine got = readCommandLine(argv);
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    long long value = digits ? std::strtoll(text.c_str(), nullptr, 10) : 0;
    bool good = digits && value >= 1 && value <= 4;
    // Help and version win wherever they stand, even as the scale's value.
    if (asksForText(text))
        check(got.mode == Mode::HELP || got.mode == Mode::VERSION);
    else
        check(good ? got.mode == Mode::APPLET && got.scale == value
                   : got.mode == Mode::REFUSED && !got.wrong.empty());
}

// Any number of days and any date: a list or one line of complaint, nothing else.
void transitArguments(const std::uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    std::string days = text.substr(0, text.find(' ')), from = text.substr(days.size());
    if (!from.empty()) from.erase(0, 1);
    char *argv[] = {const_cast<char *>("vandrel"),
                    const_cast<char *>("--transits"),
                    const_cast<char *>("80"),
                    days.data(),
                    const_cast<char *>("--from"),
                    from.data(),
                    nullptr};
    static std::FILE *nowhere = std::fopen("/dev/null", "w");
    CommandLine line = readCommandLine(argv);
    if (asksForText(days) || asksForText(from))
        check(line.mode == Mode::HELP || line.mode == Mode::VERSION);
    else
        check(line.mode == Mode::TRANSITS || line.mode == Mode::REFUSED);
    if (line.mode == Mode::TRANSITS) listTransits(requestOf(line, 0), 0, nowhere);
}

// Any place: refused, or within the globe and listed with the moons' events.
void place(const std::uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    char *argv[] = {const_cast<char *>("vandrel"),
                    const_cast<char *>("--transits"),
                    const_cast<char *>("80"),
                    const_cast<char *>("1"),
                    const_cast<char *>("--from"),
                    const_cast<char *>("2026-12-14"),
                    const_cast<char *>("--moons"),
                    const_cast<char *>("--at"),
                    text.data(),
                    nullptr};
    static std::FILE *nowhere = std::fopen("/dev/null", "w");
    CommandLine line = readCommandLine(argv);
    if (asksForText(text)) return;
    check(line.mode == Mode::TRANSITS || line.mode == Mode::REFUSED);
    if (line.mode != Mode::TRANSITS) return;
    check(line.moons && std::fabs(line.latitude) <= 90 && std::fabs(line.longitude) <= 180);
    check(listTransits(requestOf(line, 0), 0, nowhere).empty());
}

// Any date and drift for the spot, in either mode: refused, or within the calendar and the
// drift's limits, and then listed, or carried to a whole degree of the face, at any moment.
void measurement(const std::uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    std::string date = text.substr(0, text.find(' ')), drift = text.substr(date.size());
    if (!drift.empty()) drift.erase(0, 1);
    const bool transits = !text.empty() && text[0] & 1;
    std::vector<char *> argv = {const_cast<char *>("vandrel"), const_cast<char *>("--measured"),
                                date.data(), const_cast<char *>("--drift"), drift.data()};
    if (transits)
        for (const char *word : {"--transits", "80", "1", "--from", "2026-12-14"})
            argv.push_back(const_cast<char *>(word));
    else
        argv.push_back(const_cast<char *>("80"));
    argv.push_back(nullptr);
    static std::FILE *nowhere = std::fopen("/dev/null", "w");
    CommandLine line = readCommandLine(argv.data());
    if (asksForText(date) || asksForText(drift)) return;
    check(line.mode == Mode::REFUSED || line.mode == (transits ? Mode::TRANSITS : Mode::APPLET));
    if (line.mode == Mode::REFUSED) return;
    check(line.spot.dated && line.spot.driftGiven);
    check(line.spot.day >= FIRST_DAY && line.spot.day <= LAST_DAY);
    check(std::isfinite(line.spot.drift) && std::fabs(line.spot.drift) <= DRIFT_LIMIT);
    if (transits) check(listTransits(requestOf(line, 0), 0, nowhere).empty());
    const SpotMeasurement spot = {80, line.spot.day, line.spot.drift};
    for (double d : {FIRST_DAY, takeDouble(data, size, 0), LAST_DAY}) {
        const int whole = wholeDegrees(carriedLongitude(spot, d));
        if (std::isfinite(d) && std::fabs(d) < 1e9) check(whole >= 0 && whole < 360);
    }
}

// Any words: one mode, and the values it carries within their limits.
void commandLine(const std::uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> words = {"vandrel"};
    for (size_t at = 0; at <= text.size();) {
        size_t end = std::min(text.find('\0', at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    CommandLine line = readCommandLine(argv.data());
    switch (line.mode) {
    case Mode::APPLET:
        check(line.scale >= 1 && line.scale <= 4);
        check(!line.spot.driftGiven || line.spot.dated);
        check(!line.moons);
        break;
    case Mode::TRANSITS:
        check(line.days >= 1 && line.days <= 366);
        check(line.spot.longitude >= 0 && line.spot.longitude < 360);
        check(line.sunBelow >= 0 && line.sunBelow <= 18);
        check(line.jupiterAbove >= 0 && line.jupiterAbove <= 80);
        check(line.alarmMinutes == 0 || (line.ics && line.alarmMinutes <= 1440));
        break;
    case Mode::REFUSED:
        check(!line.wrong.empty() && line.wrong.find('\n') == std::string::npos);
        break;
    default:
        break;
    }
}

// Any spot file: a report within the limits every reader of it relies on, or one line that
// names the file.
void spotFile(const std::uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    Spot spot;
    const std::string wrong = readSpotReport("spot", text, spot);
    if (!wrong.empty()) {
        check(wrong.rfind("spot", 0) == 0 && wrong.find('\n') == std::string::npos);
        check(spot.from == SpotFrom::NOWHERE);
        return;
    }
    check(spot.from == SpotFrom::SPOT_FILE && spot.dated);
    check(spot.longitude >= 0 && spot.longitude < 360);
    check(spot.day >= FIRST_DAY && spot.day <= LAST_DAY);
    check(std::fabs(spot.drift) <= DRIFT_LIMIT);
}

void angle(const std::uint8_t *data, size_t size) {
    double x = takeDouble(data, size, 0);
    double a = reduceAngle(x);
    check(inTurn(a));
    if (!std::isfinite(x)) check(a == 0.0);
    // Away from the turn's ends, the fold agrees with the exact remainder.
    if (std::isfinite(x) && std::fabs(x) < 1e6) {
        double exact = std::fmod(x, TWO_PI);
        if (exact < 0) exact += TWO_PI;
        if (exact > 1e-6 && exact < TWO_PI - 1e-6) check(std::fabs(a - exact) < 1e-6);
    }
}

void dayCount(const std::uint8_t *data, size_t size) {
    computeEphemeris(takeDouble(data, size, 0));
    const EphemerisState &e = ephemeris;
    check(inTurn(e.centralMeridian));
    check(std::isfinite(e.earthDeclination) && std::fabs(e.earthDeclination) < 0.1);
    check(e.distanceAu > 3.9 && e.distanceAu < 6.5);
    for (int i = 0; i < SATELLITE_COUNT; i++) {
        check(inTurn(e.satelliteAngle[i]));
        check(e.satelliteRadius[i] > 5.8 && e.satelliteRadius[i] < 26.6);
    }
}

void frame(const std::uint8_t *data, size_t size) {
    EphemerisState state = {};
    std::memcpy(&state, data, size < sizeof state ? size : sizeof state);
    std::int32_t longitude = 0;
    if (size >= sizeof state + sizeof longitude)
        std::memcpy(&longitude, data + sizeof state, sizeof longitude);
    ephemeris = state;

    SpotPlace spot = spotPosition(longitude);
    check((spot.x == NOT_VISIBLE) == (spot.y == NOT_VISIBLE));
    if (spot.x != NOT_VISIBLE) {
        int column = spotMarkerColumn(spot);
        check(column >= 19 && column <= 38 && column != 34);
    }
    for (int i = 0; i < SATELLITE_COUNT; i++) {
        SatellitePlace p = satellitePlace(state.satelliteRadius[i], state.satelliteAngle[i],
                                          state.earthDeclination);
        if (p.drawn) check(p.x >= 3 && p.x <= 54 && p.y >= 3 && p.y <= 59);
    }
    int cells[DISTANCE_CELLS + 1];
    cells[DISTANCE_CELLS] = -1; // a write past the seven would show here
    int count = distanceCells(state.distanceAu, cells);
    check(count >= 1 && count <= DISTANCE_CELLS && cells[DISTANCE_CELLS] == -1);
    for (int k = 0; k < count; k++) check(cells[k] >= 0 && cells[k] <= POINT_GLYPH_CELL);
}

// The first byte picks one, in this order.
void (*const TARGETS[])(const std::uint8_t *, size_t) = {
    spotArgument,     angle,       dayCount, frame,       scaleOption,
    transitArguments, commandLine, place,    measurement, spotFile,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    if (size == 0) return 0;
    TARGETS[data[0] % std::size(TARGETS)](data + 1, size - 1);
    return 0;
}
