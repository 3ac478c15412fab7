#pragma once

#include <cstddef>
#include <optional>

#include "console/dice.hpp"
#include "platform/frame.hpp"
#include "platform/terminal.hpp"
#include "state/game.hpp"

namespace wyrm {

// How one game went to its end.
struct GameOutcome {
    // 0 when the game came to its end (the farewell is showing), 1 when the
    // terminal went away, 128 + the signal when the system ended it.
    int status = 0;
    std::optional<GameOver> over;  // how it came to its end, when it did
    Frame finalScreen{};
    Player hero{};         // the hero as the game left them, for the list of games kept
    std::size_t keys = 0;  // the keys recorded or replayed, where the caller counts them
};

// Plays one whole game, title to farewell, on the terminal with the dice.
// Every way of running the game goes through here: played, recorded,
// watched, checked and resumed, on a terminal, in the page and in tests.
// What a replay or a recording throws (the replay diverged, the recording
// cannot be written or read) passes through to the caller.
[[nodiscard]] GameOutcome playGame(Terminal& terminal, Dice& dice);

}  // namespace wyrm
