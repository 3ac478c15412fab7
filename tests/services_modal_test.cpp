// While a business menu waits, only its own keys act.
#include <gtest/gtest.h>

#include "support/services_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::ServicesTest;

TEST_F(ServicesTest, KeysOtherThanTheMenusDoNothing) {
    struct Case {
        testing::Menu menu;
        LocationId business;
        const char* name;
    };
    const Case cases[] = {
        {armorShopMenu, LocationId::ArmorShop, "armour"},
        {weaponShopMenu, LocationId::WeaponShop, "weapons"},
        {holyAltarMenu, LocationId::HolyAltar, "temple"},
        {mysticCandleMenu, LocationId::MysticCandle, "herbalist"},
    };
    for (const Case& c : cases) {
        // Rich enough for everything; a Fighter opens no spell list.
        hero("Fighter", 5000);
        keys({"q", "Q",         "i",          "I",           "l",           "L",  "h", "H",
              "n", "N",         "s",          "S",           "e",           "E",  "w", "W",
              "b", "B",         "t",          "d",           "6",           "7",  "8", "9",
              " ", key::kEnter, key::kEscape, key::scan(72), key::scan(59), "00", "0"});
        ASSERT_EQ(open(c.menu), Ending::Returned) << c.name;
        EXPECT_EQ(next, c.business) << c.name;
        EXPECT_EQ(terminal.keysLeft(), 0U) << c.name;
        EXPECT_EQ(game.player.gold, 5000) << c.name;
        EXPECT_TRUE(blankFrom(kNoneRow + 1)) << c.name;
    }
}

}  // namespace
}  // namespace wyrm
