#pragma once

#include "state/player.hpp"

namespace wyrm {

// One hit point more, never above the maximum: the temple's blessing and
// the Cleric's Major Wounds Heal.
inline void healOnePoint(Player& hero) {
    hero.hitPoints += 1;
    if (hero.hitPoints > hero.maxHitPoints) {
        hero.hitPoints -= 1;
    }
}

}  // namespace wyrm
