#pragma once

#include "console/console.hpp"
#include "state/game.hpp"

namespace wyrm {

// The question every business asks below its offer, in brown.
void purchasePrompt(Console& console);

// The pause after a business has served the hero: where the hero stands
// (gold, hit points, magic) is told anew first, so that a player who asks
// at the pause hears what the trade left, not what the hero came in with.
void pauseAfterTrade(Game& game);

// A business takes a price when the gold is greater than the price minus one.
[[nodiscard]] inline bool canAfford(float gold, float price) {
    return gold > price - 1;
}

}  // namespace wyrm
