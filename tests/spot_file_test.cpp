// SPDX-License-Identifier: GPL-2.0-or-later
// The spot file: the latest report written down once in the user's configuration folder, read
// by the list and the applet when the command line gives no longitude, and a file that cannot
// be taken stopping either before anything starts, with one line that names it.
#include <gtest/gtest.h>

#include "cmdline/saved.h"
#include "frozen_applet.h"
#include "listing.h"
#include "processes.h"
#include "virtual_display.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A configuration folder of the test's own, with the spot file's place in it.
struct Configuration {
    TempDir folder;
    std::string file = folder.path + "/vandrel/spot";
    std::vector<std::string> env = {"TZ=UTC", "XDG_CONFIG_HOME=" + folder.path};
    Configuration() { fs::create_directories(folder.path + "/vandrel"); }
    void write(const std::string &text) const {
        fs::remove_all(file);
        std::ofstream(file) << text;
    }
};

std::string firstLines(const std::string &text, int count) {
    std::size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; i++) end = text.find('\n', end + 1);
    return text.substr(0, end);
}

// The saved report gives the list its command line's would: the same times, the header saying
// where the figures came from. 68 on 2025-01-01 by the default drift, 1.68 a month, is carried
// 712 days, 23.39 months, to 107.3 on 2026-12-14; 68.5 at noon by 2 a month, 711.5 days, to
// 115.3.
TEST(SpotFile, AReportSavedOnceStandsInForTheLongitude) {
    const Configuration config;
    config.write("# the record's last row\n\nlongitude = 68\n  measured=2025-01-01   # JUPOS\n");
    // Days for the saved report come after a longitude to fall back on.
    const Listing saved =
        transits({"--transits", "--from", "2026-12-14", "--unless-saved", "0", "3"}, config.env);
    const Listing given =
        transits({"--transits", "68", "3", "--from", "2026-12-14", "--measured", "2025-01-01"});
    ASSERT_TRUE(succeeded(saved)) << saved.err;
    ASSERT_TRUE(succeeded(given)) << given.err;
    EXPECT_FALSE(saved.times.empty());
    EXPECT_EQ(saved.times, given.times);
    EXPECT_EQ(firstLines(saved.out, 2),
              "System II longitude 68 as measured on 2025-01-01 (spot file),\n"
              "drifting +1.68° a month (by default), carried to 107.3° at the list's start,");

    config.write("longitude = 68.5\nmeasured = 2025-01-01T12:00\ndrift = +2\n");
    const struct {
        std::vector<std::string> args;
        const char *header; // its first line, or its first two
    } cases[] = {
        {{"--transits", "--from", "2026-12-14"},
         "System II longitude 68.5 as measured on 2025-01-01 12:00 UTC (spot file),\n"
         "drifting +2.00° a month (as saved), carried to 115.3° at the list's start,"},
        // A longitude on the line wins, dated or not, wherever it stands; a number is never
        // taken for the days while the longitude is the file's.
        {{"--transits", "80", "--from", "2026-12-14"}, "System II longitude 80"},
        {{"--transits", "--from", "2026-12-14", "80"}, "System II longitude 80"},
        {{"80", "--from", "2026-12-14", "--transits", "--moons", "1"}, "System II longitude 80"},
        {{"--transits", "-80", "--from", "2026-12-14"}, "System II longitude 280"},
        {{"--transits", "80", "--from", "2026-12-14", "--measured", "2026-11-15"},
         "System II longitude 80 as measured on 2026-11-15,\n"
         "drifting +1.68° a month (by default), carried to 81.6° at the list's start,"},
        // Unless the line says that its figures are only for when no report is saved.
        {{"--unless-saved", "--transits", "80", "--from", "2026-12-14"},
         "System II longitude 68.5 as measured on 2025-01-01 12:00 UTC (spot file),\n"
         "drifting +2.00° a month (as saved), carried to 115.3° at the list's start,"},
    };
    for (const auto &c : cases) {
        const Listing run = transits(c.args, config.env);
        ASSERT_TRUE(succeeded(run)) << c.header << ": " << run.err;
        const int lines = std::string(c.header).find('\n') == std::string::npos ? 1 : 2;
        EXPECT_EQ(firstLines(run.out, lines), c.header);
    }

    // With no file, --unless-saved's figures stand, and a list without a longitude is refused
    // with the place the file would be read from.
    fs::remove(config.file);
    Listing run =
        transits({"--unless-saved", "--transits", "80", "1", "--from", "2026-12-14"}, config.env);
    ASSERT_TRUE(succeeded(run)) << run.err;
    EXPECT_EQ(firstLines(run.out, 1), "System II longitude 80");
    run = transits({"--transits", "--from", "2026-12-14"}, config.env);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1);
    EXPECT_EQ(run.err, builtVandrel() +
                           ": --transits needs a longitude in degrees, as 80 or 80.5, or a report "
                           "in the spot file, " +
                           config.file + "\n");
    EXPECT_EQ(run.out, "");
}

// The program with args, where no display can be reached, its spot file at config.
Listing withoutDisplay(const Configuration &config, std::vector<std::string> args) {
    std::vector<std::string> env = config.env;
    env.push_back("DISPLAY=" + unusedDisplay());
    return transits(args, env);
}

// Each wrong report, read by the reader itself: one line naming the file and, for a wrong line,
// its number, its bytes escaped where they cannot be printed; nothing taken from it.
TEST(SpotFile, AWrongReportIsOneLineNamingTheFileAndLine) {
    const std::string reading = "measured takes the date of the measurement, YYYY-MM-DD or "
                                "YYYY-MM-DDTHH:MM (UTC) from 1900-03-01 to 2100-02-28, not ";
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string said; // after the file's name
    } cases[] = {
        {"longitude = 68\n", " gives no measured date: a report is a longitude with the date it "
                             "was measured"},
        {"measured = 2025-01-01\n# longitude = 68\n",
         " gives no longitude: a report is a longitude with the date it was measured"},
        {"longitude = 68\nmeasured = 2025-01-01\nlongitude = 69\n", ":3: longitude is given twice"},
        {"\n# the latest\nlongitude 68\n",
         ":3: a line is \"NAME = VALUE\" or a comment after \"#\", not \"longitude 68\""},
        {"spot = 68\n", ":1: \"spot\" is not longitude, measured or drift"},
        {"longitude = 68°\nmeasured = 2025-01-01\n",
         ":1: longitude takes degrees, as 80 or 80.5, not \"68°\""},
        {"longitude = \x01\n", ":1: longitude takes degrees, as 80 or 80.5, not \"\\x01\""},
        {"longitude = +-68\n", ":1: longitude takes degrees, as 80 or 80.5, not \"+-68\""},
        {"longitude = 68\nmeasured = 2025-02-29\n", ":2: " + reading + "\"2025-02-29\""},
        {"longitude = 68\nmeasured = 1899-12-31\n", ":2: " + reading + "\"1899-12-31\""},
        {"longitude = 68\nmeasured =\n", ":2: " + reading + "\"\""},
        {"longitude = 68\nmeasured = 2025-01-01\ndrift = 10.5\n",
         ":3: drift takes degrees a month, a decimal from -10 to 10, not \"10.5\""},
        {"longitude = 68\nmeasured = 2025-01-01\ndrift = nan\n",
         ":3: drift takes degrees a month, a decimal from -10 to 10, not \"nan\""},
        // A NUL ends no value early, whichever it is in.
        {"longitude = 68\nmeasured = 2025-01-01\0junk\n"s,
         ":2: " + reading + "\"2025-01-01\\x00junk\""},
        {"longitude = 68\0\nmeasured = 2025-01-01\n"s,
         ":1: longitude takes degrees, as 80 or 80.5, not \"68\\x00\""},
        {"longitude = 68\nmeasured = 2025-01-01\ndrift = 1\0.5\n"s,
         ":3: drift takes degrees a month, a decimal from -10 to 10, not \"1\\x00.5\""},
        // C1 controls, as UTF-8 or as lone bytes, and bytes that are no UTF-8 reach no terminal.
        {"longitude = 6\xc2\x9b"
         "8\n",
         ":1: longitude takes degrees, as 80 or 80.5, not \"6\\xc2\\x9b8\""},
        {"spot\x9b = 68\n", ":1: \"spot\\x9b\" is not longitude, measured or drift"},
        {"longitude = \xff\xc0\xaf\xed\xa0\x80\xe2\x82\n",
         ":1: longitude takes degrees, as 80 or 80.5, not "
         "\"\\xff\\xc0\\xaf\\xed\\xa0\\x80\\xe2\\x82\""},
    };
    for (const auto &c : cases) {
        Spot spot;
        EXPECT_EQ(readSpotReport("/x/spot", c.text, spot), "/x/spot" + c.said);
        EXPECT_EQ(static_cast<int>(spot.from), static_cast<int>(SpotFrom::NOWHERE)) << c.said;
    }

    // A byte-order mark, which some editors begin a file with, is no part of its first line.
    Spot spot;
    EXPECT_EQ(
        readSpotReport("/x/spot", "\xef\xbb\xbflongitude = 68\nmeasured = 2025-01-01\n", spot), "");
    EXPECT_EQ(static_cast<int>(spot.from), static_cast<int>(SpotFrom::SPOT_FILE));
    EXPECT_EQ(spot.longitude, 68);
    EXPECT_EQ(readSpotReport("/x/spot",
                             "longitude = \xef\xbb\xbf"
                             "68\n",
                             spot),
              "/x/spot:1: longitude takes degrees, as 80 or 80.5, not \"\xef\xbb\xbf"
              "68\"");
}

// The environment, set for one check and put back after.
struct Environment {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    void set(const char *name, const char *value) {
        const char *was = std::getenv(name);
        saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1)
                       : unsetenv(it->first.c_str());
    }
};

// The configuration folder, or the home's; the home from the password file where HOME names
// none that is absolute; never a doubled slash.
TEST(SpotFile, WhereItIsLookedFor) {
    const passwd *entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    const std::string own = std::string(entry->pw_dir) + "/.config/vandrel/spot";
    const struct {
        const char *config, *home; // null: unset
        std::string path;
    } cases[] = {
        {"/c", "/h", "/c/vandrel/spot"},
        {"/c/", "/h", "/c/vandrel/spot"},
        {"c", "/h", "/h/.config/vandrel/spot"},
        {"", "/h//", "/h/.config/vandrel/spot"},
        {nullptr, "/", "/.config/vandrel/spot"},
        {nullptr, nullptr, own},
        {nullptr, "", own},
        {nullptr, "h", own},
    };
    for (const auto &c : cases) {
        Environment env;
        env.set("XDG_CONFIG_HOME", c.config);
        env.set("HOME", c.home);
        EXPECT_EQ(spotFilePath(), c.path)
            << (c.config ? c.config : "unset") << " " << (c.home ? c.home : "unset");
    }
    // The list without a longitude names the path it looked at.
    Environment env;
    env.set("XDG_CONFIG_HOME", nullptr);
    env.set("HOME", "/");
    char list[] = "--transits";
    char *argv[] = {nullptr, list, nullptr};
    CommandLine line = readCommandLine(argv);
    EXPECT_EQ(takeSpotFile(line), std::string(TRANSITS_LONGITUDE) +
                                      ", or a report in the spot file, /.config/vandrel/spot");
}

// A spot file that cannot be taken stops the list and the applet alike before anything starts,
// with one line on standard error and status 1: once for each kind of failure, each of the
// three ways to start it (the list without a longitude, the bare applet, the menu entry's line).
TEST(SpotFile, AFileThatCannotBeTakenStopsItWithOneLine) {
    const Configuration config;
    const std::vector<std::string> list = {"--transits"}, applet = {},
                                   menu = {"--unless-saved", "--measured", "2025-01-01", "68"};
    const auto expectStopped = [&](const std::vector<std::string> &args, const std::string &said) {
        const Listing run = withoutDisplay(config, args);
        ASSERT_NE(run.status, -1) << said;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << said;
        EXPECT_EQ(run.err, builtVandrel() + ": " + said + "\n");
        EXPECT_EQ(run.out, "") << said;
    };
    config.write("longitude = 68\nmeasured = 2025-01-01\nlongitude = 69\n");
    for (const auto &args : {list, applet, menu})
        expectStopped(args, config.file + ":3: longitude is given twice");
    config.write("longitude = 68\n");
    expectStopped(applet, config.file + " gives no measured date: a report is a longitude with "
                                        "the date it was measured");
    config.write(std::string(5000, '#'));
    expectStopped(menu, config.file + " is larger than 4096 bytes: not a report");

    // What is there cannot be read as a file: a folder, a FIFO (not waited on), a link to
    // nothing, a file where the folder should be.
    fs::remove_all(config.file);
    fs::create_directory(config.file);
    expectStopped(list, "cannot read " + config.file + ": Is a directory");
    fs::remove_all(config.file);
    ASSERT_EQ(mkfifo(config.file.c_str(), 0600), 0);
    expectStopped(applet, "cannot read " + config.file + ": not a regular file");
    fs::remove_all(config.file);
    fs::create_symlink(config.folder.path + "/moved-away", config.file);
    expectStopped(menu, "cannot read " + config.file + ": a link to nothing");
    fs::remove_all(config.folder.path + "/vandrel");
    std::ofstream(config.folder.path + "/vandrel") << "longitude = 68\n";
    expectStopped({"--transits", "--moons"}, "cannot read " + config.file + ": Not a directory");

    // Read, it lets the applet go on to the display; a date or drift on the line without a
    // longitude is not mixed with the file's, and leaves the usage to the applet.
    fs::remove_all(config.folder.path + "/vandrel");
    Configuration good;
    good.write("longitude = 68\nmeasured = 2025-01-01\n");
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{}, {"--measured", "2026-01-01"}}) {
        const Listing run = withoutDisplay(good, args);
        EXPECT_EQ(run.err.find(builtVandrel() + ": can't open display "), 0u) << run.err;
    }
}

} // namespace
