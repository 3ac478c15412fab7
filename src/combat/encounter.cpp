#include "combat/encounter.hpp"

namespace wyrm {

// The encounter die is rolled on every room entry; no monsters roam the
// dungeon yet, so no face starts a fight.
void encounterCheck(Game& game) {
    (void)game.dice.rollDie(6, 1);
}

}  // namespace wyrm
