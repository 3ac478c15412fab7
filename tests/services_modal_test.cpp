// What every business does alike: while its menu waits only its own keys
// act, and the pause after a trade tells where the hero now stands.
#include <gtest/gtest.h>

#include "hero/status_words.hpp"
#include "support/services_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::ServicesTest;

// Feeds each business menu a run of keys it has no use for, then the 0 that leaves it. The hero's
// gold and the rows below the prompt must come through unchanged.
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
        // Only the last key may end the menu. Had an earlier one done so, keysLeft() would not be
        // 0. The "00" before it checks that a key is compared as a whole, not by its first
        // character.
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

TEST_F(ServicesTest, ThePauseAfterATradeTellsWhatTheTradeLeftTheHero) {
    struct Case {
        testing::Menu menu;
        const char* className;
        std::initializer_list<std::string> keys;
        const char* typed;  // a line typed after the keys, if any
        const char* trade;
    };
    const Case cases[] = {
        {armorShopMenu, "Fighter", {"1"}, "", "padding armour"},
        {weaponShopMenu, "Fighter", {"1"}, "", "a weapon"},
        {holyAltarMenu, "Fighter", {"1"}, "", "a blessing"},
        {holyAltarMenu, "Fighter", {"3"}, "250\n", "a donation"},
        {holyAltarMenu, "Fighter", {"4"}, "", "a healing potion"},
        {holyAltarMenu, "Cleric", {"2", "1"}, "", "a healing spell"},
        {mysticCandleMenu, "Mage", {"1"}, "", "magic points"},
        {mysticCandleMenu, "Mage", {"2", "1"}, "", "a mage's spell"},
        {mysticCandleMenu, "Fighter", {"3"}, "", "a fireball potion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trade);
        hero(c.className, 1000);
        game.player.name = "Vela";
        game.player.magicPoints = 0;
        // Where the hero stood on coming in, as the town told it.
        console.describeStatus(statusWords(game.player));
        keys(c.keys);
        type(c.typed);
        ASSERT_EQ(open(c.menu), Ending::KeysUsedUp);
        EXPECT_NE(dump().find(" Press [ENTER]."), std::string::npos) << "waits at the pause";
        EXPECT_LT(game.player.gold, 1000) << "the trade was paid for";
        EXPECT_EQ(terminal.lastPresented().status, statusWords(game.player));
    }
}

}  // namespace
}  // namespace wyrm
