#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "session/session.hpp"
#include "store/game_store.hpp"

namespace wyrm {

class KeptRow;

// The newest of the player's games that can be gone on with, however many
// newer games are over or broken, ready to be resumed; a game refused (its
// recording says it is over after all, or it does not play) is put right
// in the index and the next one is tried.
struct UnfinishedGame {
    std::unique_ptr<SessionMode> mode;  // the game resumed, when there is one
    std::shared_ptr<KeptRow> kept;      // its row
    std::optional<KeptGame> elsewhere;  // the newest one, when another session plays it
};

// With `stopAtPlayed`, a game that another session plays ends the search
// (the lobby offers to watch it); without, it is passed over. The program
// as it was started names itself in the line on how to go on.
[[nodiscard]] UnfinishedGame newestUnfinished(const std::shared_ptr<GameStore>& store,
                                              const std::string& player, bool stopAtPlayed,
                                              const std::string& program = "wyrmdelve");

}  // namespace wyrm
