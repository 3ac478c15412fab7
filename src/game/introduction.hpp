#pragma once

#include "state/game.hpp"

namespace wyrm {

// The screen that tells how the hero came to the town.
void showIntroduction(Game& game);

}  // namespace wyrm
