#pragma once

#include <optional>
#include <string>

namespace wyrm {

// The player's own state folder for the kept games:
// $XDG_STATE_HOME/wyrmdelve, or ~/.local/state/wyrmdelve when that is not
// set (or not an absolute path, which the convention says to ignore).
// Nothing when there is no home to put it in.
[[nodiscard]] std::optional<std::string> stateFolder();

// Makes the folder and those above it that are missing (each for the
// player alone); throws StoreProblem ("cannot keep games in FOLDER: why").
void makeStateFolder(const std::string& folder);

}  // namespace wyrm
