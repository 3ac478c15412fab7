#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "play/play_game.hpp"
#include "store/game_index.hpp"

namespace wyrm {

// How the recordings lie in the store's folder.
enum class StoreLayout {
    Lobby,  // a server's lobby: DIR/players/NAME/ holds NAME's games
    Own,    // one player's own games, all in the folder (the player is "")
};

// The games kept in a folder, with their index beside them (games.sqlite).
// The recordings are the truth: an index that is missing, damaged or of an
// older schema is filled again from them as it is opened, and a recording
// the index does not know is entered when its player's games are looked at.
class GameStore {
  public:
    // The store over an index already open (another engine's, or a test's).
    GameStore(std::string folder, StoreLayout layout, std::unique_ptr<GameIndex> index);

    // Opens the folder's SQLite index, making and filling it when it must.
    // Throws StoreProblem when the folder cannot hold one.
    [[nodiscard]] static std::unique_ptr<GameStore> open(const std::string& folder,
                                                         StoreLayout layout);
    // The folder's store with an index of its own in memory, filled from
    // the recordings: for a list of a folder that is not the lister's to
    // write (the lobby's, listed by its keeper as another user).
    [[nodiscard]] static std::unique_ptr<GameStore> inMemory(const std::string& folder,
                                                             StoreLayout layout);

    [[nodiscard]] GameIndex& index() { return *index_; }
    [[nodiscard]] const std::string& folder() const { return folder_; }
    // The recording's path.
    [[nodiscard]] std::string pathOf(const KeptGame& game) const;
    // The folder of the player's recordings.
    [[nodiscard]] std::string folderOf(const std::string& player) const;

    // A new game of the player's: its file named for now and taken by no
    // other; nothing is written yet.
    [[nodiscard]] KeptGame newGame(const std::string& player, std::int64_t now) const;

    // The index filled again from every recording, each played through;
    // how many there are.
    std::size_t rebuild();
    // The player's recordings that the index does not know, entered; and
    // any of the player's games the index has as being played that no
    // program plays any more, looked at again.
    void catchUp(const std::string& player);
    // The same for every player's.
    void catchUpAll();

    // The game as its recording has it, played through in-process: its
    // state, hero, keys and the check's verdict. A file that a program is
    // recording now is not read: it is being played.
    [[nodiscard]] KeptGame fromRecording(const std::string& file, const std::string& player);

    // What the program that plays a game writes: at its start, and when it
    // is put down or ends, with the hero as the game left them.
    void started(const KeptGame& game, std::int64_t now);
    void left(KeptGame game, const GameOutcome& outcome, std::int64_t now);

    // Every player's games being played, a page: a game the index has as
    // being played whose program is gone is looked at again first.
    [[nodiscard]] std::vector<KeptGame> playing(Page page);
    // The hall of heroes, a page: games over, each replayed in-process to
    // its end line before it enters (and again if its file has changed).
    [[nodiscard]] std::vector<KeptGame> hall(Page page);

  private:
    void enterFiles(const std::string& player);
    void settle(std::vector<KeptGame>& games);
    bool checkedStill(const KeptGame& game);

    std::string folder_;
    StoreLayout layout_;
    std::unique_ptr<GameIndex> index_;
};

}  // namespace wyrm
