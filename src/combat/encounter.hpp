#pragma once

#include "state/game.hpp"

namespace wyrm {

// Run on every entry of a dungeon room: one time in three a monster is
// announced below the current screen and fought. Returns after a won fight
// or a flight; the hero's death and Q end the game inside.
void encounterCheck(Game& game);

}  // namespace wyrm
