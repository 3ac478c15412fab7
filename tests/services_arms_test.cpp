// The Armor Shop and the Weapon Shop: prices, class rules, messages.
#include <gtest/gtest.h>

#include "services/purchase_prompt.hpp"
#include "services_support.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::ServicesTest;

class ArmsTest : public ServicesTest {};

TEST_F(ArmsTest, ThePromptShowsInBrownBelowTheScreen) {
    hero("Fighter", 0);
    EXPECT_EQ(open(armorShopMenu), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(kScreenRows), " the business's screen") << "the screen is not cleared";
    EXPECT_EQ(rowText(kScreenRows + 1), "");
    EXPECT_EQ(rowText(kPromptRow), " Please enter the number of the item you wish to purschase.");
    EXPECT_EQ(rowText(kNoneRow), " Press 0 to for none.");
    EXPECT_EQ(fgAt(kPromptRow, 2), 6);
    EXPECT_EQ(fgAt(kNoneRow, 2), 6);
    EXPECT_TRUE(blankFrom(kNoneRow + 1));
}

struct ArmorCase {
    const char* key;
    const char* name;
    float price;
    float rating;
};

constexpr ArmorCase kArmor[] = {
    {"1", "Padding Armor", 180, 1},
    {"2", "Leather Armor", 220, 2},
    {"3", "Chain Mail", 550, 3},
    {"4", "Plate Mail", 1000, 4},
};

TEST_F(ArmsTest, EachArmourAtExactlyItsPriceLeavesNoGold) {
    for (const ArmorCase& c : kArmor) {
        hero("Mage", c.price);
        keys({c.key});
        type("\n");
        ASSERT_EQ(open(armorShopMenu), Ending::Returned) << c.name;
        EXPECT_EQ(next, LocationId::ArmorShop);
        EXPECT_EQ(game.player.gold, 0) << c.name;
        EXPECT_EQ(game.player.armorName, c.name);
        EXPECT_EQ(game.player.armorRating, c.rating) << c.name;
        EXPECT_EQ(rowText(kMessageRow), " Thank you! I hope your new armor saves your hide!");
        EXPECT_EQ(fgAt(kMessageRow, 2), 6) << "the thanks stay in the prompt's colour";
        expectPauseAt(kMessageRow + 2);
    }
}

TEST_F(ArmsTest, OneGoldShortOfAnArmourTheKeyDoesNothing) {
    for (const ArmorCase& c : kArmor) {
        hero("Fighter", c.price - 1);
        keys({c.key});
        EXPECT_EQ(open(armorShopMenu), Ending::KeysUsedUp) << "still waiting: " << c.name;
        EXPECT_EQ(game.player.gold, c.price - 1);
        EXPECT_EQ(game.player.armorRating, 0);
        EXPECT_EQ(game.player.armorName, "");
        EXPECT_TRUE(blankFrom(kNoneRow + 1)) << c.name;
    }
}

TEST_F(ArmsTest, CheaperArmourReplacesBetterAndTheSameArmourIsPaidAgain) {
    hero("Fighter", 1000 + 180 + 180);
    keys({"4"});
    type("\n");
    keys({"1"});
    type("\n");
    keys({"1"});
    type("\n");
    EXPECT_EQ(open(armorShopMenu), Ending::Returned);
    EXPECT_EQ(open(armorShopMenu), Ending::Returned);
    EXPECT_EQ(game.player.armorName, "Padding Armor");
    EXPECT_EQ(game.player.armorRating, 1);
    EXPECT_EQ(open(armorShopMenu), Ending::Returned);
    EXPECT_EQ(game.player.gold, 0);
    EXPECT_EQ(game.player.armorRating, 1);
}

struct WeaponCase {
    const char* key;
    const char* name;
    float price;
    float damage;
};

constexpr WeaponCase kWeapons[] = {
    {"1", "Dagger", 50, 3},      {"2", "Short Sword", 135, 5},  {"3", "Battle Axe", 350, 7},
    {"4", "Long Sword", 565, 9}, {"5", "Great Sword", 980, 11},
};

TEST_F(ArmsTest, EachWeaponAtExactlyItsPriceLeavesNoGold) {
    for (const WeaponCase& c : kWeapons) {
        hero("Fighter", c.price);
        keys({c.key});
        type("\n");
        ASSERT_EQ(open(weaponShopMenu), Ending::Returned) << c.name;
        EXPECT_EQ(next, LocationId::WeaponShop);
        EXPECT_EQ(game.player.gold, 0) << c.name;
        EXPECT_EQ(game.player.weaponName, c.name);
        EXPECT_EQ(game.player.weaponDamage, c.damage) << c.name;
        EXPECT_EQ(rowText(kMessageRow),
                  std::string(" Thanks.. Hope your blade never dulls.... Enjoy your new ") +
                      c.name + "!");
        EXPECT_EQ(fgAt(kMessageRow, 2), 5);
        expectPauseAt(kMessageRow + 2);
    }
}

TEST_F(ArmsTest, OneGoldShortOfAWeaponTheKeyDoesNothing) {
    for (const WeaponCase& c : kWeapons) {
        hero("Fighter", c.price - 1);
        keys({c.key});
        EXPECT_EQ(open(weaponShopMenu), Ending::KeysUsedUp) << "still waiting: " << c.name;
        EXPECT_EQ(game.player.gold, c.price - 1);
        EXPECT_EQ(game.player.weaponName, "Hands");
        EXPECT_EQ(game.player.weaponDamage, 1);
        EXPECT_TRUE(blankFrom(kNoneRow + 1)) << c.name;
    }
}

TEST_F(ArmsTest, AMageWhoCanPayForTheLongSwordIsRefused) {
    hero("Mage", 600);
    keys({"4"});
    type("\n");
    EXPECT_EQ(open(weaponShopMenu), Ending::Returned);
    EXPECT_EQ(next, LocationId::WeaponShop);
    EXPECT_EQ(game.player.gold, 600);
    EXPECT_EQ(game.player.weaponName, "Hands");
    EXPECT_EQ(game.player.weaponDamage, 1);
    EXPECT_EQ(rowText(kMessageRow), " Sorry but this weapon is too heavy for you.");
    EXPECT_EQ(fgAt(kMessageRow, 2), 5);
    expectPauseAt(kMessageRow + 2);
}

TEST_F(ArmsTest, AMageWhoCannotPayForTheLongSwordIsNotAnswered) {
    hero("Mage", 500);
    keys({"4"});
    EXPECT_EQ(open(weaponShopMenu), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.gold, 500);
    EXPECT_TRUE(blankFrom(kNoneRow + 1));
}

TEST_F(ArmsTest, WhoMayCarryTheHeavySwords) {
    struct Case {
        const char* className;
        const char* key;
        bool bought;
    };
    const Case cases[] = {
        {"Fighter", "5", true}, {"Mage", "5", false},   {"Cleric", "5", false},
        {"Thief", "5", false},  {"Fighter", "4", true}, {"Cleric", "4", true},
        {"Thief", "4", true},
    };
    for (const Case& c : cases) {
        hero(c.className, 1000);
        keys({c.key});
        type("\n");
        ASSERT_EQ(open(weaponShopMenu), Ending::Returned) << c.className << " " << c.key;
        const std::string what = std::string(c.className) + " " + c.key;
        if (c.bought) {
            EXPECT_NE(game.player.weaponName, "Hands") << what;
            EXPECT_LT(game.player.gold, 1000) << what;
        } else {
            EXPECT_EQ(game.player.weaponName, "Hands") << what;
            EXPECT_EQ(game.player.gold, 1000) << what;
            EXPECT_EQ(rowText(kMessageRow), " Sorry but this weapon is too heavy for you.") << what;
        }
    }
}

TEST_F(ArmsTest, ADaggerReplacesAGreatSword) {
    hero("Fighter", 980 + 50);
    keys({"5"});
    type("\n");
    EXPECT_EQ(open(weaponShopMenu), Ending::Returned);
    EXPECT_EQ(game.player.weaponDamage, 11);
    keys({"1"});
    type("\n");
    EXPECT_EQ(open(weaponShopMenu), Ending::Returned);
    EXPECT_EQ(game.player.weaponName, "Dagger");
    EXPECT_EQ(game.player.weaponDamage, 3);
    EXPECT_EQ(game.player.gold, 0);
}

TEST_F(ArmsTest, ZeroLeavesAtOnceWithoutAMessage) {
    for (testing::Menu menu : {armorShopMenu, weaponShopMenu}) {
        hero("Fighter", 5000);
        keys({"0"});
        EXPECT_EQ(open(menu), Ending::Returned);
        EXPECT_EQ(game.player.gold, 5000);
        EXPECT_TRUE(blankFrom(kNoneRow + 1));
    }
    EXPECT_EQ(next, LocationId::WeaponShop);
}

TEST(GoldTest, ABusinessTakesGoldGreaterThanThePriceMinusOne) {
    EXPECT_TRUE(canAfford(180, 180));
    EXPECT_FALSE(canAfford(179, 180));
    EXPECT_TRUE(canAfford(179.5F, 180)) << "the test is not 'at least the price'";
}

}  // namespace
}  // namespace wyrm
