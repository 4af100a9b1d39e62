// SPDX-License-Identifier: GPL-2.0-or-later
#include "cmdline/options.h"
#include "cmdline/words.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

enum OptionId {
    DISPLAY,
    WINDOWED,
    GEOMETRY,
    OUTPUT,
    SCALE,
    TRANSITS,
    FROM,
    AT,
    SUN_BELOW,
    JUPITER_ABOVE,
    MOONS,
    ICS,
    ALARM,
    MEASURED,
    DRIFT,
    UNLESS_SAVED,
    HELP,
    VERSION
};

// The modes an option may be given in.
enum : unsigned { IN_APPLET = 1, IN_TRANSITS = 2, ANYWHERE = IN_APPLET | IN_TRANSITS };

struct Option {
    OptionId id;
    const char *shortName; // null when there is none
    const char *name;
    bool takesValue; // the word after it
    unsigned modes;
    int low, high, byDefault; // the limits of its number, and the number when it is not given
    const char *synopsis;     // the help's left column
    // A printf format given low, high and byDefault; each line after the first is indented.
    const char *help;
};

constexpr Option OPTIONS[] = {
    {MEASURED, nullptr, "--measured", true, ANYWHERE, 0, 0, 0, "--measured DATE",
     "the spot's longitude was measured on DATE (UTC,\n"
     "YYYY-MM-DD or YYYY-MM-DDTHH:MM): carry it by its drift\n"
     "to the moment shown"},
    // Its default is a decimal, given to the help apart (see printHelp).
    {DRIFT, nullptr, "--drift", true, ANYWHERE, -DRIFT_LIMIT, DRIFT_LIMIT, 0, "--drift DEGREES",
     "with --measured: the spot's drift in degrees a month,\n"
     "from %1$d to %2$d, positive as its longitude grows; by\n"
     "default %3$.2f, its mean over the last three years"},
    {UNLESS_SAVED, nullptr, "--unless-saved", false, ANYWHERE, 0, 0, 0, "--unless-saved",
     "the longitude, --measured and --drift given here only\n"
     "when no report is saved in the spot file (see below);\n"
     "the menu entry starts so"},
    {DISPLAY, nullptr, "-display", true, ANYWHERE, 0, 0, 0, "-display NAME",
     "the X display to use, anywhere on the line; with it the\n"
     "face is shown on X, even from a Wayland desk"},
    {WINDOWED, "-w", "--windowed", false, IN_APPLET, 0, 0, 0, "-w, --windowed",
     "show the face in an ordinary window instead of a dock tile,\n"
     "for desks without a dock"},
    {GEOMETRY, nullptr, "-geometry", true, IN_APPLET, 0, 0, 0, "-geometry +X+Y",
     "with -w or on Wayland: put the window or the tile at X,Y;\n"
     "a negative X or Y counts from the right or bottom edge of\n"
     "the screen (a Wayland tile is at the top right without it)"},
    {OUTPUT, nullptr, "--output", true, IN_APPLET, 0, 0, 0, "--output NAME",
     "on Wayland: put the tile on the output NAME, as wlr-randr\n"
     "names them (DP-1, HDMI-A-1...), not the focused one"},
    {SCALE, nullptr, "--scale", true, IN_APPLET, 1, 4, 1, "--scale N",
     "draw the tile N times larger, N from %1$d to %2$d"},
    // Its numbers are the days'; the longitude and the days are words of their own.
    {TRANSITS, nullptr, "--transits", false, IN_TRANSITS, 1, 366, 2,
     "--transits [LONGITUDE] [DAYS]",
     "list when that System II longitude crosses Jupiter's\n"
     "central meridian over DAYS days (%1$d to %2$d, %3$d by default)\n"
     "and exit; needs no display. LONGITUDE and DAYS are the\n"
     "first and second words that are no option nor its value,\n"
     "wherever they stand; without LONGITUDE, the spot file's"},
    {FROM, nullptr, "--from", true, IN_TRANSITS, 0, 0, 0, "--from DATE",
     "with --transits: start at DATE in UTC, YYYY-MM-DD or\n"
     "YYYY-MM-DDTHH:MM, instead of now"},
    {AT, nullptr, "--at", true, IN_TRANSITS, 0, 0, 0, "--at LAT,LON",
     "with --transits: only what can be seen from there, night\n"
     "by night; decimal degrees, north and east positive"},
    // Civil twilight over, and Jupiter clear of the murk near the horizon, by default.
    {SUN_BELOW, nullptr, "--sun-below", true, IN_TRANSITS, 0, 18, 6, "--sun-below DEGREES",
     "with --at: the Sun at least DEGREES below the horizon,\n"
     "from %1$d to %2$d, %3$d by default (civil twilight over;\n"
     "12 is nautical, 18 astronomical)"},
    {JUPITER_ABOVE, nullptr, "--jupiter-above", true, IN_TRANSITS, 0, 80, 10,
     "--jupiter-above DEGREES",
     "with --at: Jupiter at least DEGREES above the horizon,\n"
     "from %1$d to %2$d, %3$d by default (imagers ask 25 to 30)"},
    {MOONS, nullptr, "--moons", false, IN_TRANSITS, 0, 0, 0, "--moons",
     "with --transits: also the transits, shadows, eclipses and\n"
     "occultations of Io, Europa, Ganymede and Callisto, and in\n"
     "their seasons (2025-28, 2031-34) the mutual events: one\n"
     "moon occulting (2o3) or eclipsing (3e1) another, at their\n"
     "greatest the share hidden and the light lost"},
    {ICS, nullptr, "--ics", false, IN_TRANSITS, 0, 0, 0, "--ics",
     "with --transits: write the list as an iCalendar (RFC 5545)\n"
     "for a calendar, each event one entry from its start to its\n"
     "end, the spot's transit its well-placed hour and more"},
    {ALARM, nullptr, "--alarm", true, IN_TRANSITS, 1, 1440, 0, "--alarm MINUTES",
     "with --ics: a reminder MINUTES before each entry, from %1$d\n"
     "to %2$d"},
    {HELP, "-h", "--help", false, ANYWHERE, 0, 0, 0, "-h, --help", "print this help and exit"},
    {VERSION, nullptr, "--version", false, ANYWHERE, 0, 0, 0, "--version",
     "print the version and exit"},
};

constexpr int HELP_COLUMN = 21; // where the help text of each option starts
// The way to run it, before the options: the spot drifts, so a longitude comes with its date.
constexpr const char *DATED_FORM =
    "  run it with the spot's longitude as observers publish it, dated and drifting,\n"
    "  as in this example:\n"
    "    vandrel --measured 2026-11-15 --drift 1.5 80\n"
    "  (observers' reports, such as the BAA Jupiter Section's, give all three)";
// After the options: where the face is shown.
constexpr const char *DESK_FORM =
    "Where it is shown: with -display or -w, on X. Else, where WAYLAND_DISPLAY is set\n"
    "and the compositor offers the layer shell (zwlr_layer_shell_v1: sway, labwc,\n"
    "Hyprland, KWin...), as a tile of its own above the windows; where it does not\n"
    "(GNOME, Weston), in a window through X, or, with no X display, not at all, and\n"
    "status 1. Without Wayland, as a tile in the X window manager's dock.";
// After the options: the spot file, for a report written down once.
constexpr const char *SPOT_FILE_FORM =
    "The spot file, $XDG_CONFIG_HOME/vandrel/spot or else ~/.config/vandrel/spot,\n"
    "holds the latest report for when the line gives no longitude, in this form:\n"
    "  longitude = 68\n"
    "  measured = 2025-01-01\n"
    "  drift = 1.68\n"
    "(the drift may be left out; a \"#\" begins a comment).";
constexpr const char *PLACE_FORM = "LAT,LON in decimal degrees, north and east positive";

const Option &option(OptionId id) {
    return *std::find_if(std::begin(OPTIONS), std::end(OPTIONS),
                         [id](const Option &o) { return o.id == id; });
}

const Option *findOption(const char *word) {
    for (const Option &o : OPTIONS)
        if (std::strcmp(word, o.name) == 0 || (o.shortName && std::strcmp(word, o.shortName) == 0))
            return &o;
    return nullptr;
}

// "LAT,LON": what is wrong with it, or nothing.
std::string readPlace(const char *text, CommandLine &line) {
    const std::string_view place(text);
    const size_t comma = place.find(',');
    const std::string_view latitude = place.substr(0, comma);
    const std::string_view longitude = comma == place.npos ? "" : place.substr(comma + 1);
    double north, east;
    if (comma == place.npos || !readDecimal(latitude, north) || !readDecimal(longitude, east))
        return std::string("--at needs a place, ") + PLACE_FORM + ", not " + quotedWord(text);
    if (std::fabs(north) > 90)
        return "the latitude must be from -90 to 90, not " + quotedWord(latitude);
    if (std::fabs(east) > 180)
        return "the longitude must be from -180 to 180, not " + quotedWord(longitude);
    line.latitude = north;
    line.longitude = east;
    return "";
}

std::optional<std::string_view> word(const char *value) {
    if (value == nullptr) return std::nullopt;
    return value;
}

struct Given {
    const Option *option; // null: a word that begins with "--" and is no option
    const char *word;
    const char *value;
};

// A whole number within the option's limits into number; what is wrong with it, or nothing.
std::string takeNumber(const Given &g, int &number) {
    const Option &o = *g.option;
    std::string wrong = std::string(o.name) + " takes a whole number from " +
                        std::to_string(o.low) + " to " + std::to_string(o.high);
    if (g.value == nullptr) return wrong;
    return readNumber(g.value, o.low, o.high, number) ? "" : wrong + ", not " + quotedWord(g.value);
}

// Takes one option's value into line; what is wrong with it, or nothing.
std::string take(const Given &g, CommandLine &line) {
    const Option &o = *g.option;
    switch (o.id) {
    case SCALE:
        return takeNumber(g, line.scale);
    case SUN_BELOW:
        return takeNumber(g, line.sunBelow);
    case JUPITER_ABOVE:
        return takeNumber(g, line.jupiterAbove);
    case ALARM:
        return takeNumber(g, line.alarmMinutes);
    case WINDOWED:
        line.windowed = true;
        return "";
    case OUTPUT:
        if (g.value == nullptr || *g.value == '\0') return "--output needs the name of an output";
        line.output = g.value;
        return "";
    case GEOMETRY:
        if (g.value == nullptr) return "-geometry needs a position, +X+Y";
        if (!readPosition(g.value, line.position))
            return "-geometry needs a position, +X+Y, not " + quotedWord(g.value);
        line.geometry = g.value;
        return "";
    case FROM:
        if (g.value == nullptr) return std::string("--from needs a date, ") + DATE_FORMS;
        line.fromWord = g.value;
        if (!readDate(g.value, line.from))
            return std::string("--from needs a date, ") + DATE_FORMS + ", not " +
                   quotedWord(g.value);
        return "";
    case MEASURED:
        return readMeasured(word(g.value), Written::LINE, line.spot);
    case DRIFT:
        return readDrift(word(g.value), Written::LINE, line.spot);
    case MOONS:
        line.moons = true;
        return "";
    case ICS:
        line.ics = true;
        return "";
    case UNLESS_SAVED:
        line.spot.from = SpotFrom::FALLBACK;
        return "";
    case AT:
        line.atGiven = true;
        if (g.value == nullptr) return std::string("--at needs a place, ") + PLACE_FORM;
        return readPlace(g.value, line);
    case DISPLAY:
        // The last one; with nothing after it, the default display, as X programs read it.
        line.display = g.value;
        return "";
    default:
        return "";
    }
}

// The words that are neither options nor their values, wherever they stand: the longitude, then
// the transit list's days. The applet ignores any after the first.
std::string takePlainWords(const std::vector<const char *> &plain, CommandLine &line) {
    if (!plain.empty()) {
        // Given with --unless-saved, it stays a fallback.
        if (line.spot.from == SpotFrom::NOWHERE) line.spot.from = SpotFrom::LINE;
        if (line.mode == Mode::APPLET) {
            readAppletLongitude(plain[0], line.spot);
            return "";
        }
        if (std::string wrong = readLongitude(plain[0], Written::LINE, line.spot); !wrong.empty())
            return wrong;
    }
    const Option &transits = option(TRANSITS);
    line.days = transits.byDefault;
    if (plain.size() < 2) return "";
    if (!readNumber(plain[1], transits.low, transits.high, line.days))
        return "the number of days must be a whole number from " + std::to_string(transits.low) +
               " to " + std::to_string(transits.high) + ", not " + quotedWord(plain[1]);
    if (plain.size() > 2)
        return "--transits takes a longitude, a number of days and its options (see --help), "
               "not " +
               quotedWord(plain[2]);
    return "";
}

CommandLine refused(const std::string &wrong) {
    CommandLine line;
    line.mode = Mode::REFUSED;
    line.wrong = wrong;
    return line;
}

} // namespace

CommandLine readCommandLine(char *const *argv) {
    CommandLine line;
    for (int i = 1; argv[i] != nullptr; i++) {
        const Option *o = findOption(argv[i]);
        if (o && (o->id == HELP || o->id == VERSION)) {
            line.mode = o->id == HELP ? Mode::HELP : Mode::VERSION;
            return line;
        }
    }

    std::vector<Given> given;
    std::vector<const char *> plain;
    for (int i = 1; argv[i] != nullptr; i++) {
        const char *word = argv[i];
        const Option *o = findOption(word);
        if (o == nullptr && std::strncmp(word, "--", 2) != 0) {
            plain.push_back(word);
            continue;
        }
        const char *value = nullptr;
        if (o && o->takesValue) {
            value = argv[i + 1];
            // The display's own scan reads "-display -display B" as B: so does this one.
            if (value && !(o->id == DISPLAY && std::strcmp(value, "-display") == 0)) i++;
        }
        given.push_back({o, word, value});
    }

    const bool transits = std::any_of(given.begin(), given.end(), [](const Given &g) {
        return g.option && g.option->id == TRANSITS;
    });
    line.mode = transits ? Mode::TRANSITS : Mode::APPLET;
    const unsigned mode = transits ? IN_TRANSITS : IN_APPLET;
    line.sunBelow = option(SUN_BELOW).byDefault;
    line.jupiterAbove = option(JUPITER_ABOVE).byDefault;
    std::vector<OptionId> taken;
    for (const Given &g : given) {
        if (g.option == nullptr)
            return refused(quotedWord(g.word) + " is not an option (see --help)");
        // Every option once, so that none is silently overruled; but X's own two, -display and
        // -geometry, whose last one wins in every X program.
        if (g.option->id != DISPLAY && g.option->id != GEOMETRY &&
            std::find(taken.begin(), taken.end(), g.option->id) != taken.end())
            return refused(std::string(g.word) + " is given twice");
        taken.push_back(g.option->id);
        if (!(g.option->modes & mode))
            return refused(
                std::string(g.word) +
                (transits ? " does not go with --transits" : " goes only with --transits") +
                " (see --help)");
        std::string wrong = take(g, line);
        if (!wrong.empty()) return refused(wrong);
    }
    // The sky's limits need a place, and a reminder a calendar.
    const auto wasGiven = [&](OptionId id) {
        return std::find(taken.begin(), taken.end(), id) != taken.end();
    };
    for (const OptionId id : {SUN_BELOW, JUPITER_ABOVE})
        if (wasGiven(id) && !line.atGiven)
            return refused(std::string(option(id).name) + " goes only with --at (see --help)");
    if (wasGiven(ALARM) && !line.ics) return refused("--alarm goes only with --ics (see --help)");
    // Without -w, only a Wayland tile takes it, and -display asks for X.
    if (line.geometry && !line.windowed && line.display != nullptr)
        return refused(GEOMETRY_REFUSED);
    if (line.output && (line.windowed || line.display != nullptr)) return refused(OUTPUT_REFUSED);
    if (line.spot.driftGiven && !line.spot.dated)
        return refused("--drift goes only with --measured: a drift from when? (see --help)");
    if (line.spot.from == SpotFrom::FALLBACK && plain.empty())
        return refused("--unless-saved needs a longitude to fall back on (see --help)");
    std::string wrong = takePlainWords(plain, line);
    if (!wrong.empty()) return refused(wrong);
    return line;
}

void printHelp(std::FILE *out) {
    std::fprintf(out, "%s\n%s\n", USAGE, DATED_FORM);
    for (const Option &o : OPTIONS) {
        char text[512];
        if (o.id == DRIFT)
            std::snprintf(text, sizeof text, o.help, o.low, o.high, DEFAULT_DRIFT);
        else
            std::snprintf(text, sizeof text, o.help, o.low, o.high, o.byDefault);
        int width = std::fprintf(out, "  %s", o.synopsis);
        if (width >= HELP_COLUMN - 1) {
            std::fputc('\n', out);
            width = 0;
        }
        std::fprintf(out, "%*s", HELP_COLUMN - width, "");
        for (const char *c = text; *c; c++) {
            std::fputc(*c, out);
            if (*c == '\n') std::fprintf(out, "%*s", HELP_COLUMN, "");
        }
        std::fputc('\n', out);
    }
    std::fprintf(out, "%s\n%s\n", DESK_FORM, SPOT_FILE_FORM);
}
