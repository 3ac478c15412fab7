#pragma once

#include <cstdint>
#include <string>

namespace wyrm {

// Where a kept game stands. The recording says it; the index only repeats it.
enum class GameState {
    Playing,       // a program is recording it now (or was, until it died)
    PutDown,       // quit, cut or lost: it can be continued
    HeroDied,      // over
    MayorsEnding,  // over, the best way
    Broken,        // its recording does not play as recorded
};

// A game's recording file as it was when it was last looked at, so that a
// file changed since (by hand, by anything but the game) is looked at again.
struct FileStamp {
    std::int64_t size = -1;
    std::int64_t changed = 0;  // the inode's change time, in nanoseconds: no one can set it
    std::int64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// One game in the index: a row of its own, all of it learnt from the game's
// recording or from the program that plays it.
struct KeptGame {
    std::string file;             // the recording, relative to the store's folder
    std::string player;           // whose game: a lobby's player, or "" for the player's own games
    std::int64_t started = 0;     // seconds since 1970, UTC, from the file's name
    int startedAgain = 1;         // 2, 3... for more games begun in the same second
    std::int64_t lastPlayed = 0;  // seconds since 1970, UTC
    GameState state = GameState::Playing;
    std::string hero;       // the hero's name, "" before one is made
    std::string heroClass;  // "Fighter", "Mage", "Cleric", "Thief" or ""
    int level = 0;
    std::int64_t experience = 0;
    std::int64_t gold = 0;
    std::int64_t keys = 0;
    std::string verdict;  // the last check's line, when it was checked
    // Replayed in-process to its end line as recorded, the hero dead or the
    // mayor's ending shown: what a game needs to enter the hall of heroes.
    bool checked = false;
    FileStamp stamp{};  // the file as it was when checked
};

// Whether a game in this state can be continued.
[[nodiscard]] constexpr bool unfinished(GameState state) {
    switch (state) {
        case GameState::Playing:
        case GameState::PutDown:
            return true;
        case GameState::HeroDied:
        case GameState::MayorsEnding:
        case GameState::Broken:
            return false;
    }
    return false;
}

// "playing", "put down", "died", "mayor's ending", "broken".
[[nodiscard]] std::string stateName(GameState state);

}  // namespace wyrm
