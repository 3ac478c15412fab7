#pragma once

#include <string>

namespace wyrm {

// The lobby's folder on the disk: DIR/players/NAME/ holds every game NAME
// plays, one recording a game, named by the time it began (UTC), and
// DIR/games.sqlite their index (store/game_store.hpp). NAME has been
// checked (acceptablePlayerName), so nothing outside DIR is ever named.
class LobbyFolder {
  public:
    // Checks that DIR is a folder, touching nothing; throws SessionProblem
    // ("cannot open the lobby DIR: why") when it is not.
    LobbyFolder(const std::string& dir, const std::string& player);

    // Makes the player's folder if it is new, and DIR/sessions (where the
    // player's lobbies hold their places), once the lobby is on the player's
    // terminal; throws SessionProblem as the constructor does, and when the
    // players' folder or the player's is a link rather than a folder of the
    // lobby's own.
    void make() const;

    // DIR/sessions.
    [[nodiscard]] std::string sessionsFolder() const { return dir_ + "/sessions"; }

  private:
    std::string dir_;
    std::string players_;  // DIR/players
    std::string player_;
};

// Whether the game recorded at path is offered to watch: not while a resume
// of it is still catching up, as its file is about to be replaced then (a
// watcher would only see the old one); once its player plays it, it is.
[[nodiscard]] bool offeredToWatch(const std::string& path);

}  // namespace wyrm
