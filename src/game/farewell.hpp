#pragma once

#include "console/console.hpp"

namespace wyrm {

// The last screen of every game, left on the player's terminal.
void showFarewell(Console& console);

}  // namespace wyrm
