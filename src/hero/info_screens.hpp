#pragma once

#include "core/game.hpp"

namespace wyrm {

// The Inventory & Stats screen; returns after the space bar.
void showInventory(Game& game);
// The Help on Commands screen; returns after Enter.
void showHelp(Game& game);

}  // namespace wyrm
