#pragma once

#include "state/game.hpp"

namespace wyrm {

// Clears the screen and draws the hero, the monster and the command prompt;
// the cursor is left at row 14, column 1, where the turn's messages go.
void drawCombatScreen(Game& game);

}  // namespace wyrm
