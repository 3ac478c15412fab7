#pragma once

#include "core/game.hpp"
#include "world/location_id.hpp"

namespace wyrm {

// The menus behind B at the four businesses. Each prints below the
// business's screen and names the location to enter next (its own).
LocationId armorShopMenu(Game& game);
LocationId weaponShopMenu(Game& game);
LocationId holyAltarMenu(Game& game);
LocationId mysticCandleMenu(Game& game);

}  // namespace wyrm
