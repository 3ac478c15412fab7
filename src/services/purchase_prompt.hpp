#pragma once

#include "console/console.hpp"

namespace wyrm {

// The question every business asks below its offer, in brown.
void purchasePrompt(Console& console);

// A business takes a price when the gold is greater than the price minus one.
[[nodiscard]] inline bool canAfford(float gold, float price) {
    return gold > price - 1;
}

}  // namespace wyrm
