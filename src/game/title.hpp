#pragma once

#include "state/game.hpp"

namespace wyrm {

// The animated gatehouse picture with the game's title; returns after the
// space bar.
void showTitleScreen(Game& game);

}  // namespace wyrm
