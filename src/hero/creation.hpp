#pragma once

#include "state/game.hpp"

namespace wyrm {

// Asks the hero's name, rolls the scores (keep or re-roll), takes the class
// and fills in the starting values. Leaves the class menu on the screen.
void createCharacter(Game& game);

}  // namespace wyrm
