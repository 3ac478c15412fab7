#pragma once

#include <string_view>

#include "state/game.hpp"
#include "state/location_id.hpp"

namespace wyrm {

// T at the North Square: Lord Brannoc answers below the screen. Below 2000
// experience he sends the hero back to the square; from 2000 on he grants
// the next level and the game ends.
LocationId mayorTalk(Game& game);

// The Stairwell's entry step: a screen of its own saying the dungeon is
// still being dug, then the pause.
void constructionNotice(Game& game);

}  // namespace wyrm
