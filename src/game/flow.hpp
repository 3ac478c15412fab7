#pragma once

#include <functional>

#include "state/game.hpp"

namespace wyrm {

// The whole run: title, creation, the hero's stats, the introduction, then
// the world until the game ends; the farewell is then on the screen and
// GameEnded goes on to the caller.
[[noreturn]] void runGame(Game& game);

// Plays part of a game. Every way a game ends in it (Q, the hero's death,
// the mayor's reward, or Ctrl-C, which leaves as Q does) leaves the farewell
// on the screen and GameEnded going on to the caller; a part that ends
// otherwise just returns. The whole run is one such part.
void playToTheFarewell(Game& game, const std::function<void()>& play);

// Everything before the world: title, creation, the hero's stats once and
// the introduction. The hero then stands at the gate of the Town Square.
void startUp(Game& game);

}  // namespace wyrm
