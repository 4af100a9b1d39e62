// SPDX-License-Identifier: GPL-2.0-or-later
// The spot file: the latest report of the spot (its longitude, the day it was measured, its
// drift) kept where the user's configuration lives, so that a new report is written down once
// and every start of the applet and the list finds it.
#pragma once

#include "cmdline/options.h"

#include <string>
#include <string_view>

// Where the spot file is: $XDG_CONFIG_HOME/vandrel/spot, or ~/.config/vandrel/spot when that
// names no absolute folder, the home being $HOME or, unset or relative, the password file's;
// empty when neither can be told.
std::string spotFilePath();

// The spot file as it is written, for the help and messages.
constexpr const char *SPOT_FILE_SHOWN = "~/.config/vandrel/spot";

// Reads the spot file into line's spot when the line gives no longitude of its own (or gives one
// with --unless-saved): the spot then comes from SPOT_FILE. An absent file leaves line as it
// was; a longitude still missing for the list, a file that cannot be read or a line of it that
// is wrong is returned, one line naming the file (and the line), for the caller to stop on.
std::string takeSpotFile(CommandLine &line);

// The report that text, the spot file at path, holds into spot, as takeSpotFile reads it; what
// is wrong with it, or nothing (and spot as it was).
std::string readSpotReport(const std::string &path, std::string_view text, Spot &spot);
