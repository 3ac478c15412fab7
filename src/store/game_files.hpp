#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/kept_game.hpp"

namespace wyrm {

// A game's recording is named by the time it began, UTC, and by which game
// it was in that second: "20261225-171530.rec", then "20261225-171530-2.rec"
// and on. Only names of that form are ever read from a folder.
struct GameName {
    std::int64_t started = 0;  // seconds since 1970
    int again = 1;
};

[[nodiscard]] std::optional<GameName> readGameName(const std::string& name);

// "2026-12-25 17:15", UTC.
[[nodiscard]] std::string startedText(std::int64_t started);

// The regular files in the folder named as games, by name alone; a symbolic
// link is never listed, nor followed.
[[nodiscard]] std::vector<std::string> gameFilesIn(const std::string& folder);

// The folders in `folder` named as players (acceptablePlayerName), never
// through a symbolic link.
[[nodiscard]] std::vector<std::string> playerFoldersIn(const std::string& folder);

// A new game's name in the folder, for now, taken by no file there.
[[nodiscard]] std::string newGameName(const std::string& folder, std::int64_t now);

// The file as it is now (never through a link); size -1 when it is gone.
[[nodiscard]] FileStamp stampOf(const std::string& path);
[[nodiscard]] FileStamp stampOf(const struct stat& info);

}  // namespace wyrm
