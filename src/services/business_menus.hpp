#pragma once

#include "state/game.hpp"
#include "state/location_id.hpp"

namespace wyrm {

// The menus behind B at the four businesses. Each prints below the
// business's screen, which is already drawn, and names the location to
// enter next: always its own business, so the screen is drawn anew.
// While a menu waits for a key only its own keys act.
LocationId armorShopMenu(Game& game);
LocationId weaponShopMenu(Game& game);
LocationId holyAltarMenu(Game& game);
LocationId mysticCandleMenu(Game& game);

// The spell lessons: the Cleric's at the Holy Altar, the Mage's at the
// Mystic Candle. Each clears the screen for its list and ends at its business.
LocationId healingSpellsMenu(Game& game);
LocationId mageSpellsMenu(Game& game);

}  // namespace wyrm
