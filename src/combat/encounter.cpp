#include "combat/encounter.hpp"

namespace wyrm {

// No monsters roam the dungeon yet.
void encounterCheck(Game& /*game*/) {}

}  // namespace wyrm
