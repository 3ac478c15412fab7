#pragma once

#include "state/game.hpp"

namespace wyrm {

// The head of the roll screen and of the Inventory & Stats screen: the
// screen cleared in yellow, the hero's name from column 15 of row 1 (a long
// name starts on the next row and pushes what follows down), a blank row.
void showNameHeading(Console& console, const Player& hero);
// The Inventory & Stats screen; returns after the space bar.
void showInventory(Game& game);
// The Help on Commands screen; returns after Enter.
void showHelp(Game& game);

}  // namespace wyrm
