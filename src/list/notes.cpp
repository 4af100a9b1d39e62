// SPDX-License-Identifier: GPL-2.0-or-later
// Every note is read off the spans: under way is a span that a view's opening falls within, a
// great moment a stretch where spans overlap, found on their exact edges.
#include "list/notes.h"
#include "list/moons.h"
#include "list/names.h"
#include "list/zone.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace {

// What two, three or four shadows on the disk at once are called.
const char *const MANY_SHADOWS[] = {"", "", "Double", "Triple", "Quadruple"};
// A great moment shorter than this is a brush of two edges, not worth the telescope.
constexpr double LEAST_MOMENT_DAYS = 2.0 / 1440;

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

bool isEvent(const Span &s) {
    return !isMoment(s) && !isGreatMoment(s);
}

// For each set of two or more moons, the stretches in which all of them are in the spans of
// what together, as spans of as: a moon joining or leaving the others does not break it. A set
// together only while a larger one is, over the same stretch, is said by the larger alone.
void overlapsOf(const std::vector<Span> &spans, What what, What as, std::vector<Span> &moments) {
    struct Change {
        double day;
        int step;
        unsigned moon;
    };
    std::vector<Change> changes;
    for (const Span &s : spans)
        if (s.what == what && !s.closest)
            changes.insert(changes.end(), {{s.begins.day, 1, s.moons}, {s.ends.day, -1, s.moons}});
    // An end before a beginning at the same moment: spans that only touch do not overlap.
    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
        return a.day < b.day || (a.day == b.day && a.step < b.step);
    });
    constexpr unsigned SETS = 1u << MOON_COUNT;
    double since[SETS];
    const std::size_t first = moments.size();
    unsigned in = 0;
    for (const Change &c : changes) {
        const unsigned was = in;
        in = c.step > 0 ? in | c.moon : in & ~c.moon;
        for (unsigned set = 0; set < SETS; set++) {
            if (std::popcount(set) < 2) continue;
            const bool had = (was & set) == set, has = (in & set) == set;
            if (!had && has) since[set] = c.day;
            if (had && !has && c.day - since[set] >= LEAST_MOMENT_DAYS) {
                moments.push_back({as, set, {since[set], 0}, {c.day, 0}});
            }
        }
    }
    std::vector<Span> found(moments.begin() + static_cast<long>(first), moments.end());
    moments.resize(first);
    for (const Span &m : found)
        if (std::none_of(found.begin(), found.end(), [&](const Span &o) {
                return o.moons != m.moons && (o.moons & m.moons) == m.moons &&
                       o.begins.day == m.begins.day && o.ends.day == m.ends.day;
            }))
            moments.push_back(m);
}

// The part of a span that a view sees, as minutes: empty when from is not before to.
struct Part {
    std::time_t from, to;
};
Part partSeen(const Span &s, const View &v) {
    return {std::max(s.begins.minute, v.open), std::min(s.ends.minute, v.close)};
}

// A great moment as a view sees it: its whole span, and where the view cuts it, why.
std::string momentWords(const Span &s, const View &v, const Limits &limits, bool local) {
    std::string text = momentTitle(s) + " " + spanWords(s.begins.minute, s.ends.minute, local);
    const Part part = partSeen(s, v);
    if (s.begins.minute < v.open && !v.openBefore)
        text += "; seen from " + minuteWords(part.from, local, part.from) + ", when " +
                openWords(v, limits);
    if (s.ends.minute > v.close && !v.closeAfter)
        text += "; seen until " + minuteWords(part.to, local, part.to) + ", when " +
                closeWords(v, limits);
    return text;
}

// The moons' events under way at a view's opening, in the order they began.
void underWay(const std::vector<Span> &spans, const View &v, bool local, std::vector<Note> &notes) {
    for (const Span &s : spans) {
        if (!isEvent(s) || !(s.begins.minute < v.open && v.open < s.ends.minute)) continue;
        std::string text =
            eventTitle(s) + " under way since " + minuteWords(s.begins.minute, local, v.open);
        if (s.begins.hidden)
            text += std::string(isMutual(s) ? ", begun hidden " : ", begun ") + hiddenWords(s);
        notes.push_back({v.open, text});
    }
}

// The moons' events that a view's close cuts: when each ends, past it.
void cutOff(const std::vector<Span> &spans, const View &v, const Limits &limits, bool local,
            std::vector<Note> &notes) {
    if (v.closeAfter) return;
    for (const Span &s : spans) {
        if (!isEvent(s) || s.ends.hidden || !(s.begins.minute < v.close && v.close < s.ends.minute))
            continue;
        notes.push_back({v.close, eventTitle(s) + " ends unseen at " +
                                      minuteWords(s.ends.minute, local, v.close) + ", after " +
                                      closeWords(v, limits)});
    }
}

// Whether an edge is a line of the list: seen from somewhere, and from the place.
bool listed(const Edge &e, const View &v) {
    return !e.hidden && e.seen == Seen::SEEN && v.open <= e.minute && e.minute < v.close;
}

} // namespace

std::string momentTitle(const Span &s) {
    if (s.what == What::SHADOWS)
        return std::string(MANY_SHADOWS[std::popcount(s.moons)]) + " shadow transit (" +
               namesOf(s.moons) + ")";
    return namesOf(s.moons) + " in transit together";
}

std::string shadowsAt(const std::vector<Span> &spans, std::time_t t) {
    unsigned moons = 0;
    for (const Span &o : spans)
        if (o.what == What::SHADOW && !o.closest && o.begins.minute <= t && t < o.ends.minute)
            moons |= o.moons;
    const int count = std::popcount(moons);
    return count == 0   ? ""
           : count == 1 ? namesOf(moons, "'s") + " shadow"
           : count == 2 ? namesOf(moons, "'s") + " shadows"
                        : "three shadows";
}

std::vector<Span> greatMoments(const std::vector<Span> &spans) {
    std::vector<Span> moments;
    overlapsOf(spans, What::SHADOW, What::SHADOWS, moments);
    overlapsOf(spans, What::TRANSIT, What::TRANSITS, moments);
    // The longer first of two that begin together: the pair before the triple within it.
    std::stable_sort(moments.begin(), moments.end(), [](const Span &a, const Span &b) {
        return a.begins.day < b.begins.day ||
               (a.begins.day == b.begins.day && a.ends.day > b.ends.day);
    });
    return moments;
}

std::vector<Note> notesOf(const std::vector<Span> &spans, const std::vector<View> &views,
                          const Limits &limits, bool local) {
    std::vector<Note> notes;
    for (const View &v : views) underWay(spans, v, local, notes);
    for (const Span &s : spans)
        if (isGreatMoment(s))
            for (const View &v : views) {
                const Part part = partSeen(s, v);
                if (part.from < part.to)
                    notes.push_back({part.from, momentWords(s, v, limits, local)});
            }
    for (const View &v : views) cutOff(spans, v, limits, local, notes);
    for (const Span &s : spans) {
        // A grazing event, said before its first line.
        if (s.grazing)
            for (const View &v : views) {
                const Edge *first = listed(s.begins, v) ? &s.begins
                                    : listed(s.ends, v) ? &s.ends
                                                        : nullptr;
                if (first == nullptr) continue;
                char depth[32];
                std::snprintf(depth, sizeof depth, "%.0f km", -s.missKm);
                notes.push_back({first->minute, std::string(MOON_NAMES[moonOf(s)]) + " " +
                                                    nameOf(s).name + " grazing, never wholly " +
                                                    nameOf(s).never + " (" + depth + " in)"});
                break;
            }
        // A mutual event's annular or total phase, said before its first line.
        if (isMutual(s) && s.mutual.cover != Cover::PARTIAL)
            for (const View &v : views) {
                const Edge *first = listed(s.begins, v)            ? &s.begins
                                    : listed(s.mutual.greatest, v) ? &s.mutual.greatest
                                    : listed(s.ends, v)            ? &s.ends
                                                                   : nullptr;
                if (first == nullptr) continue;
                const Mutual &m = s.mutual;
                const long minutes = std::lround((m.fullTo.day - m.fullFrom.day) * 1440);
                std::string text = eventTitle(s) + " " + COVER_NAMES[static_cast<int>(m.cover)];
                text += minutes < 1 ? " for under a minute, at " +
                                          minuteWords(m.greatest.minute, local, m.greatest.minute)
                                    : " for " + std::to_string(minutes) + " minute" +
                                          (minutes == 1 ? ", " : "s, ") +
                                          spanWords(m.fullFrom.minute, m.fullTo.minute, local);
                notes.push_back({first->minute, text});
                break;
            }
        // The spot on the meridian, seen, while shadows are on the disk.
        if (s.what != What::SPOT || s.begins.seen != Seen::SEEN) continue;
        if (const std::string shadows = shadowsAt(spans, s.begins.minute); !shadows.empty())
            notes.push_back(
                {s.begins.minute, std::string(SPOT_LINE) + " with " + shadows + " on the disk"});
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.at < b.at; });
    return notes;
}
