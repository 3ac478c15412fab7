#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "store/kept_game.hpp"

namespace bench {

// A lobby's store as it looks after long use, made quickly: a few real
// recordings where a list opens them, and rows alone in the index for the
// bulk, which no list opens unless it is paged to.

// Copies the file, making its folder; the copy's path.
std::string copyOf(const std::filesystem::path& from, const std::filesystem::path& to);

// The player's ten games put down (the town walk), in the player's folder of
// the lobby `dir`, for the lobby to enter when the player's games are looked at.
void putDownGames(const std::filesystem::path& dir, const std::filesystem::path& recordings,
                  const std::string& player);

// The ten games at the top of the hall of heroes (the Mayor's ending, each
// checked), their files copied into the lobby `dir`.
[[nodiscard]] std::vector<wyrm::KeptGame> hallOfHeroes(const std::filesystem::path& dir,
                                                       const std::filesystem::path& recordings);

// Rows `from` up to `to` of an archive of games over and put down, of 1,000
// players who never log in during the bench, with no files behind them.
[[nodiscard]] std::vector<wyrm::KeptGame> archivedRows(std::size_t from, std::size_t to);

}  // namespace bench
