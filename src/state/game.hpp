#pragma once

#include <stdexcept>

#include "console/console.hpp"
#include "console/dice.hpp"
#include "state/event_flags.hpp"
#include "state/monster.hpp"
#include "state/player.hpp"

namespace wyrm {

// Everything one game works on. Every routine of the game takes it.
struct Game {
    Console& console;
    Dice& dice;
    Player player{};
    EventFlags flags{};
    Monster monster{};
};

// Ends the game: the hero's death, the mayor's ending and Q at a location or
// in a fight all leave through here. The program's top level catches it,
// shows the farewell and ends with exit status 0.
class GameEnded : public std::exception {
  public:
    [[nodiscard]] const char* what() const noexcept override { return "the game has ended"; }
};

// Every way out of the game passes through here.
[[noreturn]] inline void quitGame() {
    throw GameEnded{};
}

}  // namespace wyrm
