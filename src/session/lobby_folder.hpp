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
    // Checks that DIR is a folder, touching nothing; throws SessionProblem
    // ("cannot open the lobby DIR: why") when it is not.
    LobbyFolder(const std::string& dir, const std::string& player);

    // Makes the player's folder if it is new, and DIR/sessions (where the
    // player's lobbies hold their places), once the lobby is on the player's
    // terminal; throws SessionProblem as the constructor does.
    void make() const;

    // DIR/sessions.
    [[nodiscard]] std::string sessionsFolder() const { return dir_ + "/sessions"; }
    // A new game's file, named for now and taken by no other file.
    [[nodiscard]] std::string newGame() const;
    // The player's games that no game is recording now, the newest first.
    [[nodiscard]] std::vector<LobbyGame> ownGames() const;
    // Every player's games being recorded now (the players playing), the
    // newest first.
    [[nodiscard]] std::vector<LobbyGame> gamesInProgress() const;

  private:
    std::string dir_;
    std::string players_;  // DIR/players
    std::string player_;
};

}  // namespace wyrm
