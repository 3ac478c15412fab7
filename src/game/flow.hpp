#pragma once

#include "core/game.hpp"

namespace wyrm {

// The whole run: title, creation, the hero's stats, the introduction, then
// the world until the game ends (GameEnded).
[[noreturn]] void runGame(Game& game);

// The screen that tells how the hero came to the town.
void showIntroduction(Game& game);

}  // namespace wyrm
