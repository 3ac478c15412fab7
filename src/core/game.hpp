#pragma once

#include <stdexcept>

#include "combat/monster.hpp"
#include "console/console.hpp"
#include "console/dice.hpp"
#include "hero/player.hpp"

namespace wyrm {

// Everything one game works on. Every routine of the game takes it.
struct Game {
    Console& console;
    Dice& dice;
    Player player{};
    EventFlags flags{};
    Monster monster{};
};

// Thrown by quitGame once the farewell is on the screen; the program entry
// catches it and ends with exit status 0.
class GameEnded : public std::exception {
  public:
    [[nodiscard]] const char* what() const noexcept override { return "the game has ended"; }
};

// Shows the farewell and ends the game. Every way out passes through here.
[[noreturn]] void quitGame(Game& game);

}  // namespace wyrm
