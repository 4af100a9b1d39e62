// SPDX-License-Identifier: GPL-2.0-or-later
#include "cmdline/spot.h"
#include "cmdline/words.h"
#include "ephemeris/timebase.h"

#include <cmath>

namespace {

// ", not" and the word, when there is one.
std::string notWord(std::optional<std::string_view> text) {
    // An absent word adds nothing, so the message ends with its own wording; "abc" adds , not
    // "abc" quoted and escaped by quotedWord.
    return text ? ", not " + quotedWord(*text) : "";
}

} // namespace

// The strict decimal reader turns down exponents, "inf" and "nan"; on failure spot.longitude is
// left as it was, and the message names --transits on the line or the bare word in the spot file.
std::string readLongitude(std::optional<std::string_view> text, Written where, Spot &spot) {
    double degrees;
    if (text && readDecimal(*text, degrees)) {
        spot.longitude = foldDegrees(degrees);
        return "";
    }
    return (where == Written::LINE ? TRANSITS_LONGITUDE
                                   : "longitude takes degrees, as 80 or 80.5") +
           notWord(text);
}

std::string readMeasured(std::optional<std::string_view> text, Written where, Spot &spot) {
    const bool date = text && readDate(*text, spot.measured);
    // The spot is dated only when the date reads, converts to a day count and that day lies within
    // FIRST_DAY to LAST_DAY.
    if (date && dayCountAt(spot.measured, spot.day) && spot.day >= FIRST_DAY &&
        spot.day <= LAST_DAY) {
        spot.dated = true;
        return "";
    }
    const std::string span = std::string(FIRST_DATE) + " to " + LAST_DATE;
    if (where == Written::SPOT_FILE)
        return std::string("measured takes the date of the measurement, ") + DATE_FORMS + " from " +
               span + notWord(text);
    // On the line, a date that reads but falls outside the span is told the span; one that does
    // not read is told the forms.
    if (date) return "--measured takes a date from " + span + notWord(text);
    return std::string("--measured needs the date of the measurement, ") + DATE_FORMS +
           notWord(text);
}

std::string readDrift(std::optional<std::string_view> text, Written where, Spot &spot) {
    // The limit holds on the magnitude, so drift may be as low as -DRIFT_LIMIT; driftGiven is set
    // only when both reading and limit pass.
    if (text && readDecimal(*text, spot.drift) && std::fabs(spot.drift) <= DRIFT_LIMIT) {
        spot.driftGiven = true;
        return "";
    }
    return std::string(where == Written::LINE ? "--drift" : "drift") +
           " takes degrees a month, a decimal from " + std::to_string(-DRIFT_LIMIT) + " to " +
           std::to_string(DRIFT_LIMIT) + notWord(text);
}

void readAppletLongitude(const char *text, Spot &spot) {
    // Dated, "80.5" gives 80.5 and "80x" falls back to atoi's 80; undated, the decimal is never
    // tried, so "80.5" gives 80. No folding is done here.
    if (!spot.dated || !readDecimal(text, spot.longitude)) spot.longitude = parseSpotArgument(text);
}
