#pragma once

#include <string>
#include <vector>

namespace wyrm {

// A game recorded in the lobby's folder.
struct LobbyGame {
    std::string player;
    std::string path;
    std::string started;  // "2026-12-25 17:15", from the file's name
};

// The lobby's folder on the disk: DIR/players/NAME/ holds every game NAME
// plays, one recording a game, named by the time it began (UTC). Only names
// of that form are ever read from the folders, and NAME has been checked
// (acceptablePlayerName), so nothing outside DIR is ever named.
class LobbyFolder {
  public:
    // Makes the player's folder if it is new; throws SessionProblem ("cannot
    // open the lobby DIR: why") when DIR is not a folder that can take it.
    LobbyFolder(const std::string& dir, const std::string& player);

    // A new game's file, named for now and taken by no other file.
    [[nodiscard]] std::string newGame() const;
    // The player's games that no game is recording now, the newest first.
    [[nodiscard]] std::vector<LobbyGame> ownGames() const;
    // Every player's games being played now (the players playing; not a
    // game still being caught up to be continued), the newest first.
    [[nodiscard]] std::vector<LobbyGame> gamesInProgress() const;

  private:
    std::string players_;  // DIR/players
    std::string player_;
};

}  // namespace wyrm
