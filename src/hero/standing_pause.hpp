#pragma once

#include "state/game.hpp"

namespace wyrm {

// The pause after something that may have changed where the hero stands
// (gold, hit points, magic): a trade, a blow, a spell, a victory. Where the
// hero stands is told anew first, so that a player who asks at the pause
// hears what it left, not what the screen was drawn with.
void pauseAfterChange(Game& game);

}  // namespace wyrm
