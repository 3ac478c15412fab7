#pragma once

#include <exception>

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

// How a game came to its end. A quit game can be picked up again from its
// recording; a game that is over cannot.
enum class GameOver { Quit, HeroDied, MayorsEnding };

// The end of a game. Thrown rather than returned so that no routine of the
// game needs a way out of its own: the game layer catches it, shows the
// farewell, and the program ends with exit status 0.
class GameEnded : public std::exception {
  public:
    explicit GameEnded(GameOver why = GameOver::Quit) : why_(why) {}
    [[nodiscard]] GameOver why() const { return why_; }
    [[nodiscard]] const char* what() const noexcept override { return "the game has ended"; }

  private:
    GameOver why_;
};

// Every way out of the game passes through here: the hero's death, the
// mayor's ending, and Q at a location or in a fight (or Ctrl-C).
[[noreturn]] inline void quitGame(GameOver why = GameOver::Quit) {
    throw GameEnded{why};
}

}  // namespace wyrm
