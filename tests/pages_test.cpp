// SPDX-License-Identifier: GPL-2.0-or-later
// The user's pages' examples, run as printed: each "$ " command with the lines
// shown after it, each applet started from a page, and each spot file a page writes out.
#include <gtest/gtest.h>

#include "frozen_applet.h"
#include "listing.h"
#include "processes.h"
#include "virtual_display.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a page shows in its examples, as a reader would type it.
struct Examples {
    // A "$ " command, its lines joined where they end in "\", then the lines shown after it,
    // where "..." stands for lines left out of the page.
    struct Shown {
        std::string command;
        std::vector<std::string> lines;
    };
    std::vector<Shown> commands;
    std::vector<std::string> applets;   // lines that start the applet, without the "&"
    std::vector<std::string> spotFiles; // the spot files the page writes out
};

// Reads the blocks of a page: a block's lines, as they are shown, from the first to the last.
Examples examplesOf(const std::vector<std::vector<std::string>> &blocks) {
    Examples found;
    for (const std::vector<std::string> &block : blocks) {
        std::string spotFile;
        for (std::size_t i = 0; i < block.size(); i++) {
            const std::string &line = block[i];
            if (line.rfind("$ ", 0) == 0) {
                std::string command = line.substr(2);
                while (!command.empty() && command.back() == '\\' && ++i < block.size())
                    command = command.substr(0, command.size() - 1) + block[i];
                Examples::Shown shown = {command, {}};
                while (i + 1 < block.size() && block[i + 1].rfind("$ ", 0) != 0)
                    shown.lines.push_back(block[++i]);
                found.commands.push_back(shown);
            } else if (line.rfind("vandrel ", 0) == 0 && line.back() == '&') {
                found.applets.push_back(line.substr(0, line.size() - 1));
            } else if (line.rfind("longitude = ", 0) == 0 || line.rfind("measured = ", 0) == 0 ||
                       line.rfind("drift = ", 0) == 0 || line.rfind("# ", 0) == 0) {
                spotFile += line + "\n";
            }
        }
        if (spotFile.find("longitude = ") != std::string::npos) found.spotFiles.push_back(spotFile);
    }
    return found;
}

std::vector<std::string> linesOf(const char *path) {
    std::ifstream page(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(page, line);) lines.push_back(line);
    return lines;
}

// The blocks of the user's Markdown pages, the README and the observer's guide: lines indented by
// four spaces after a blank line.
Examples markdownExamples() {
    std::vector<std::vector<std::string>> blocks;
    bool afterBlank = true, inBlock = false;
    std::vector<std::string> lines = linesOf(VANDREL_SOURCE_DIR "/README.md");
    lines.push_back("");
    for (const std::string &line : linesOf(VANDREL_SOURCE_DIR "/docs/OBSERVING.md"))
        lines.push_back(line);
    for (const std::string &line : lines) {
        if (line.rfind("    ", 0) == 0 && (inBlock || afterBlank)) {
            if (!inBlock) blocks.emplace_back();
            inBlock = true;
            blocks.back().push_back(line.substr(4));
        } else if (!line.empty()) {
            inBlock = false;
        }
        afterBlank = line.empty();
    }
    return examplesOf(blocks);
}

// The manual page's blocks: between .EX and .EE, roff's escapes read as the page shows them.
Examples manualExamples() {
    const std::pair<const char *, const char *> ESCAPES[] = {
        {"\\-", "-"}, {"\\(de", "°"}, {"\\(dq", "\""}, {"\\&", ""}, {"\\e", "\\"}};
    std::vector<std::vector<std::string>> blocks;
    bool inside = false;
    for (std::string line : linesOf(VANDREL_SOURCE_DIR "/docs/vandrel.1")) {
        if (line == ".EX") {
            blocks.emplace_back();
            inside = true;
        } else if (line == ".EE") {
            inside = false;
        } else if (inside) {
            for (const auto &[escape, shown] : ESCAPES)
                for (std::size_t at = line.find(escape); at != std::string::npos;
                     at = line.find(escape, at + std::string(shown).size()))
                    line.replace(at, std::string(escape).size(), shown);
            blocks.back().push_back(line);
        }
    }
    return examplesOf(blocks);
}

std::vector<std::string> wordsOf(const std::string &text) {
    std::istringstream words(text);
    std::vector<std::string> all;
    for (std::string w; words >> w;) all.push_back(w);
    return all;
}

// Each command prints the lines the page shows, in order.
void expectCommandsAsShown(const Examples &page) {
    for (const Examples::Shown &example : page.commands) {
        std::vector<std::string> env, args;
        bool named = false;
        for (const std::string &w : wordsOf(example.command)) {
            if (!named && w == "vandrel")
                named = true;
            else
                (named ? args : env).push_back(w);
        }
        ASSERT_TRUE(named) << example.command;
        if (env.empty()) env.push_back("TZ=UTC");
        const Listing run = transits(args, env);
        ASSERT_TRUE(succeeded(run)) << example.command << ": " << run.err;
        std::vector<std::string> printed;
        std::istringstream lines(run.out);
        // Blank lines apart, which the pages' blocks cannot hold.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) printed.push_back(line);
        std::size_t at = 0;
        bool skipping = false;
        for (const std::string &want : example.lines) {
            if (want.empty()) continue;
            if (want == "...") {
                skipping = true;
                continue;
            }
            while (skipping && at < printed.size() && printed[at] != want) at++;
            ASSERT_LT(at, printed.size()) << example.command << ": no line " << want << "\n"
                                          << run.out;
            EXPECT_EQ(printed[at], want) << example.command << "\n" << run.out;
            at++;
            skipping = false;
        }
    }
}

// Each spot file a page writes out is taken by the list, as the report it shows.
void expectSpotFilesTaken(const Examples &page) {
    for (const std::string &text : page.spotFiles) {
        TempDir config;
        std::filesystem::create_directories(config.path + "/vandrel");
        std::ofstream(config.path + "/vandrel/spot") << text;
        const Listing run = transits({"--transits", "--from", "2026-12-14"},
                                     {"TZ=UTC", "XDG_CONFIG_HOME=" + config.path});
        ASSERT_TRUE(succeeded(run)) << text << run.err;
        EXPECT_EQ(run.out.rfind("System II longitude 68 as measured on 2025-01-01 (spot file),\n"
                                "drifting +1.68° a month",
                                0),
                  0u)
            << run.out;
    }
}

TEST(Pages, TheMarkdownPagesExamplesRunAsPrinted) {
    const Examples readme = markdownExamples();
    EXPECT_GE(readme.commands.size(), 4u);
    EXPECT_EQ(readme.spotFiles.size(), 2u);
    expectCommandsAsShown(readme);
    expectSpotFilesTaken(readme);
}

// The manual page's too; the applet it starts shows its face and runs on, with a spot file or
// without one.
TEST(Pages, TheManualPagesExamplesRunAsPrinted) {
    const Examples manual = manualExamples();
    EXPECT_GE(manual.commands.size(), 1u);
    EXPECT_GE(manual.applets.size(), 1u);
    EXPECT_EQ(manual.spotFiles.size(), 1u);
    expectCommandsAsShown(manual);
    expectSpotFilesTaken(manual);
    for (const std::string &line : manual.applets)
        for (bool saved : {false, true}) {
            std::vector<std::string> args = wordsOf(line);
            ASSERT_EQ(args.front(), "vandrel");
            args.erase(args.begin());
            TempDir config;
            if (saved) {
                std::filesystem::create_directories(config.path + "/vandrel");
                std::ofstream(config.path + "/vandrel/spot") << manual.spotFiles.at(0);
            }
            const Xvfb x = startXvfb();
            FrozenApplet app = startFrozenApplet(x, args, MILLENNIUM_NOON, true,
                                                 {"XDG_CONFIG_HOME=" + config.path});
            EXPECT_NE(app.main, None) << line << (saved ? " with a spot file" : "");
            EXPECT_EQ(waitForExit(app.process, 0), -1) << line << ": it did not run on";
        }
}

} // namespace
