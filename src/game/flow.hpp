#pragma once

#include "state/game.hpp"

namespace wyrm {

// The whole run: title, creation, the hero's stats, the introduction, then
// the world until the game ends; the farewell is then on the screen and
// GameEnded goes on to the caller.
[[noreturn]] void runGame(Game& game);

// Everything before the world: title, creation, the hero's stats once and
// the introduction. The hero then stands at the gate of the Town Square.
void startUp(Game& game);

}  // namespace wyrm
