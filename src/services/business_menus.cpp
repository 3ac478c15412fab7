#include "services/business_menus.hpp"

namespace wyrm {

// The businesses have nothing to sell yet: B leaves the screen as it is.
LocationId armorShopMenu(Game& /*game*/) {
    return LocationId::ArmorShop;
}
LocationId weaponShopMenu(Game& /*game*/) {
    return LocationId::WeaponShop;
}
LocationId holyAltarMenu(Game& /*game*/) {
    return LocationId::HolyAltar;
}
LocationId mysticCandleMenu(Game& /*game*/) {
    return LocationId::MysticCandle;
}

}  // namespace wyrm
