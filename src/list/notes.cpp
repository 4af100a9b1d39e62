// SPDX-License-Identifier: GPL-2.0-or-later
// A moon's transit or shadow is a span from its beginning to its end, found among the entries
// of the window and of the half day before it; the great moments are where such spans overlap.
#include "list/notes.h"
#include "list/moons.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr std::time_t BEFORE_ALL = std::numeric_limits<std::time_t>::min();
constexpr std::time_t AFTER_ALL = std::numeric_limits<std::time_t>::max();
// Longer than any transit, shadow, eclipse or occultation, Callisto's included.
constexpr std::time_t LONGEST_EVENT_SECONDS = 12 * 3600;
// What two, three or four shadows on the disk at once are called.
const char *const MANY_SHADOWS[] = {"", "", "Double", "Triple", "Quadruple"};

struct Span {
    std::time_t from, to; // to: AFTER_ALL when it ends past the list
    unsigned moons;       // a bit for each moon in it
};

// "Io", "Io and Europa", "Io, Europa and Ganymede", each name followed by suffix.
std::string namesOf(unsigned moons, const char *suffix = "") {
    std::vector<std::string> names;
    for (int m = 0; m < MOON_COUNT; m++)
        if (moons & (1u << m)) names.push_back(std::string(MOON_NAMES[m]) + suffix);
    std::string text;
    for (std::size_t i = 0; i < names.size(); i++)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

int countOf(unsigned moons) {
    int count = 0;
    for (; moons; moons &= moons - 1) count++;
    return count;
}

std::string clock(std::time_t t) {
    std::tm when;
    char text[16] = "";
    if (gmtime_r(&t, &when) != nullptr) std::strftime(text, sizeof text, "%H:%M", &when);
    return text;
}

// "from 23:17 to 01:02 UTC", or "from 23:17 UTC" for a span that ends past the list.
std::string spanWords(const Span &s) {
    return "from " + clock(s.from) + (s.to == AFTER_ALL ? "" : " to " + clock(s.to)) + " UTC";
}

// Each moon's spans of one phenomenon, from its beginnings and ends in time order.
std::vector<Span> spansOf(const Entries &entries, Phenomenon kind) {
    std::vector<Span> spans;
    std::time_t began[MOON_COUNT];
    std::fill(std::begin(began), std::end(began), AFTER_ALL);
    for (const std::vector<Entry> *list : {&entries.before, &entries.within})
        for (const Entry &e : *list) {
            if (e.moon < 0 || e.kind != kind || e.closest) continue;
            if (e.begins)
                began[e.moon] = e.minute;
            else if (began[e.moon] != AFTER_ALL)
                spans.push_back({began[e.moon], e.minute, 1u << e.moon});
            if (!e.begins) began[e.moon] = AFTER_ALL;
        }
    for (int m = 0; m < MOON_COUNT; m++)
        if (began[m] != AFTER_ALL) spans.push_back({began[m], AFTER_ALL, 1u << m});
    return spans;
}

// Where two or more of the spans overlap: each stretch with the same moons in it, as one span.
std::vector<Span> overlapsOf(const std::vector<Span> &spans) {
    std::vector<std::time_t> edges;
    for (const Span &s : spans) edges.insert(edges.end(), {s.from, s.to});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Span> overlaps;
    for (std::size_t i = 0; i + 1 < edges.size(); i++) {
        unsigned moons = 0;
        for (const Span &s : spans)
            if (s.from <= edges[i] && edges[i] < s.to) moons |= s.moons;
        if (countOf(moons) < 2) continue;
        if (!overlaps.empty() && overlaps.back().to == edges[i] && overlaps.back().moons == moons)
            overlaps.back().to = edges[i + 1];
        else
            overlaps.push_back({edges[i], edges[i + 1], moons});
    }
    return overlaps;
}

// The moons' phenomena under way at the minute t, begun before it and not ended, in the order
// they began; the day of the start too when that is another.
void underWay(const Entries &entries, std::time_t t, std::vector<Note> &notes) {
    const Entry *running[MOON_COUNT][PHENOMENA] = {};
    for (const std::vector<Entry> *list : {&entries.before, &entries.within})
        for (const Entry &e : *list) {
            if (e.moon < 0 || e.minute >= t || e.closest) continue;
            const Entry **kinds = running[e.moon];
            kinds[static_cast<int>(e.kind)] = e.begins ? &e : nullptr;
            // A moon seen again, out of the shadow or from behind the disk, is out of both: the
            // other's end, hidden by this one, is left out of the list.
            if (!e.begins && (e.kind == Phenomenon::ECLIPSE || e.kind == Phenomenon::OCCULTATION))
                kinds[static_cast<int>(Phenomenon::ECLIPSE)] =
                    kinds[static_cast<int>(Phenomenon::OCCULTATION)] = nullptr;
        }
    std::vector<const Entry *> begun;
    for (const auto &moon : running)
        for (const Entry *e : moon)
            if (e) begun.push_back(e);
    std::stable_sort(begun.begin(), begun.end(),
                     [](const Entry *a, const Entry *b) { return a->minute < b->minute; });
    std::tm then, now;
    for (const Entry *e : begun) {
        char since[32];
        if (gmtime_r(&e->minute, &then) == nullptr || gmtime_r(&t, &now) == nullptr) continue;
        const bool sameDay = then.tm_yday == now.tm_yday && then.tm_year == now.tm_year;
        std::strftime(since, sizeof since, sameDay ? "%H:%M UTC" : "%Y-%m-%d %H:%M UTC", &then);
        notes.push_back({t, std::string(MOON_NAMES[e->moon]) + " " +
                                EVENT_NAMES[static_cast<int>(e->kind)].name + " under way since " +
                                since});
    }
}

// The part of each overlap that the views see, said as it begins, in the words given.
void momentsSeen(const std::vector<Span> &overlaps, const std::vector<View> &views, bool shadows,
                 std::vector<Note> &notes) {
    for (const Span &o : overlaps)
        for (const View &v : views) {
            const Span part = {std::max(o.from, v.openBefore ? BEFORE_ALL : v.open),
                               std::min(o.to, v.closeAfter ? AFTER_ALL : v.close), o.moons};
            // Seen in the window: not over before it starts, nor begun after it ends.
            if (part.from >= part.to || part.to <= v.open || part.from >= v.close) continue;
            const std::string text =
                shadows ? std::string(MANY_SHADOWS[countOf(o.moons)]) + " shadow transit " +
                              spanWords(part) + ": " + namesOf(o.moons)
                        : namesOf(o.moons) + " in transit together " + spanWords(part);
            notes.push_back({std::max(part.from, v.open), text});
        }
}

} // namespace

std::vector<Note> notesOf(const Entries &entries, const std::vector<View> &views) {
    std::vector<Note> notes;
    for (const View &v : views) underWay(entries, v.open, notes);
    const std::vector<Span> shadows = spansOf(entries, Phenomenon::SHADOW);
    momentsSeen(overlapsOf(shadows), views, true, notes);
    momentsSeen(overlapsOf(spansOf(entries, Phenomenon::TRANSIT)), views, false, notes);
    // A grazing event, said before its first line seen.
    for (const Entry &e : entries.within) {
        if (!e.grazing || e.seen != Seen::SEEN) continue;
        const bool first = std::none_of(&entries.within.front(), &e, [&](const Entry &o) {
            return o.grazing && o.moon == e.moon && o.kind == e.kind && o.seen == Seen::SEEN &&
                   o.minute > e.minute - LONGEST_EVENT_SECONDS;
        });
        if (!first) continue;
        const EventName &name = EVENT_NAMES[static_cast<int>(e.kind)];
        char depth[32];
        std::snprintf(depth, sizeof depth, "%.0f km", -e.missKm);
        notes.push_back({e.minute, std::string(MOON_NAMES[e.moon]) + " " + name.name +
                                       " grazing, never wholly " + name.never + " (" + depth +
                                       " in)"});
    }
    // The spot on the meridian, seen, while shadows are on the disk.
    for (const Entry &e : entries.within) {
        if (e.moon >= 0 || e.seen != Seen::SEEN) continue;
        unsigned moons = 0;
        for (const Span &s : shadows)
            if (s.from <= e.minute && e.minute < s.to) moons |= s.moons;
        if (moons == 0) continue;
        const int count = countOf(moons);
        notes.push_back({e.minute, std::string(SPOT_LINE) + " with " +
                                       (count == 1   ? namesOf(moons, "'s") + " shadow"
                                        : count == 2 ? namesOf(moons, "'s") + " shadows"
                                                     : std::string("three shadows")) +
                                       " on the disk"});
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.at < b.at; });
    return notes;
}
