// The Armor Shop and the Weapon Shop: prices, class rules, messages.
#include <gtest/gtest.h>

#include "services/purchase_prompt.hpp"
#include "support/services_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::ServicesTest;

// Drives the two shops from key press to outcome: a test makes a hero of some class and gold,
// queues his input, opens the menu, then reads the hero, the next location and the screen. A menu
// still waiting when the input is spent ends as KeysUsedUp, one that hands back a location as
// Returned. Gold is tested before class, and failing either test costs nothing. A purchase or a
// refusal by class ends in a pause that needs its own Enter, so that must be queued too before the
// menu is opened.
class ArmsTest : public ServicesTest {};

// No key is queued and the hero has no gold, so the menu draws its prompt and goes on waiting.
// Below [foreground] each visible character is replaced by its colour digit: 3 for the business's
// screen, 6 for the prompt.
TEST_F(ArmsTest, ThePromptShowsInBrownBelowTheScreen) {
    for (testing::Menu shop : {armorShopMenu, weaponShopMenu}) {
        hero("Fighter", 0);
        EXPECT_EQ(open(shop), Ending::KeysUsedUp);
        EXPECT_SCREEN(console.screen(), R"(
 the business's screen
 the business's screen
 the business's screen
 the business's screen
 the business's screen
 the business's screen
 the business's screen
 the business's screen

 Please enter the number of the item you wish to purschase.
 Press 0 to for none.
[foreground]
 333 3333333333 333333
 333 3333333333 333333
 333 3333333333 333333
 333 3333333333 333333
 333 3333333333 333333
 333 3333333333 333333
 333 3333333333 333333
 333 3333333333 333333

 666666 66666 666 666666 66 666 6666 666 6666 66 6666666666
 66666 6 66 666 66666
)");
    }
}

// One offer of either shop, and what the hero carries after buying it.
struct Offer {
    testing::Menu shop;
    LocationId home;
    const char* key;
    const char* name;
    float price;
    float value;  // armour rating or weapon damage
    // Pointers to members let one loop check both shops: armour rows point at the armour fields,
    // weapon rows at the weapon fields.
    std::string Player::*carriedName;
    float Player::*carriedValue;
    const char* thanks;  // the rows below the prompt, up to the pause
    const char* buyer;   // a class that may carry it
};

// Shared by the four armour offers, since this message does not name the item. The colour rows
// keep the words' lengths: "Thank" is 66666, and the pause is in f.
constexpr const char* kArmorThanks = R"(

 Thank you! I hope your new armor saves your hide!

 Press [ENTER].
[foreground]

 66666 6666 6 6666 6666 666 66666 66666 6666 66666

 fffff ffffffff
)";

// Prices are whole numbers, which a float holds exactly, so gold can be compared with EXPECT_EQ.
// The weapon messages end in the item's name, so each needs its own colour row: "Dagger!" gives
// 5555555, "Short Sword!" gives 55555 555555. A Mage buys the armour, which shows that not even
// Plate Mail is barred to him.
const Offer kOffers[] = {
    {armorShopMenu, LocationId::ArmorShop, "1", "Padding Armor", 180, 1, &Player::armorName,
     &Player::armorRating, kArmorThanks, "Mage"},
    {armorShopMenu, LocationId::ArmorShop, "2", "Leather Armor", 220, 2, &Player::armorName,
     &Player::armorRating, kArmorThanks, "Mage"},
    {armorShopMenu, LocationId::ArmorShop, "3", "Chain Mail", 550, 3, &Player::armorName,
     &Player::armorRating, kArmorThanks, "Mage"},
    {armorShopMenu, LocationId::ArmorShop, "4", "Plate Mail", 1000, 4, &Player::armorName,
     &Player::armorRating, kArmorThanks, "Mage"},
    {weaponShopMenu, LocationId::WeaponShop, "1", "Dagger", 50, 3, &Player::weaponName,
     &Player::weaponDamage, R"(

 Thanks.. Hope your blade never dulls.... Enjoy your new Dagger!

 Press [ENTER].
[foreground]

 55555555 5555 5555 55555 55555 555555555 55555 5555 555 5555555

 fffff ffffffff
)",
     "Fighter"},
    {weaponShopMenu, LocationId::WeaponShop, "2", "Short Sword", 135, 5, &Player::weaponName,
     &Player::weaponDamage, R"(

 Thanks.. Hope your blade never dulls.... Enjoy your new Short Sword!

 Press [ENTER].
[foreground]

 55555555 5555 5555 55555 55555 555555555 55555 5555 555 55555 555555

 fffff ffffffff
)",
     "Fighter"},
    {weaponShopMenu, LocationId::WeaponShop, "3", "Battle Axe", 350, 7, &Player::weaponName,
     &Player::weaponDamage, R"(

 Thanks.. Hope your blade never dulls.... Enjoy your new Battle Axe!

 Press [ENTER].
[foreground]

 55555555 5555 5555 55555 55555 555555555 55555 5555 555 555555 5555

 fffff ffffffff
)",
     "Fighter"},
    {weaponShopMenu, LocationId::WeaponShop, "4", "Long Sword", 565, 9, &Player::weaponName,
     &Player::weaponDamage, R"(

 Thanks.. Hope your blade never dulls.... Enjoy your new Long Sword!

 Press [ENTER].
[foreground]

 55555555 5555 5555 55555 55555 555555555 55555 5555 555 5555 555555

 fffff ffffffff
)",
     "Fighter"},
    {weaponShopMenu, LocationId::WeaponShop, "5", "Great Sword", 980, 11, &Player::weaponName,
     &Player::weaponDamage, R"(

 Thanks.. Hope your blade never dulls.... Enjoy your new Great Sword!

 Press [ENTER].
[foreground]

 55555555 5555 5555 55555 55555 555555555 55555 5555 555 55555 555555

 fffff ffffffff
)",
     "Fighter"},
};

// The price itself is the least whole sum that buys: 180 is greater than 180 - 1, and paying it
// leaves 0.
TEST_F(ArmsTest, EachOfferAtExactlyItsPriceLeavesNoGold) {
    for (const Offer& c : kOffers) {
        SCOPED_TRACE(c.name);
        hero(c.buyer, c.price);
        keys({c.key});
        type("\n");
        ASSERT_EQ(open(c.shop), Ending::Returned);
        EXPECT_EQ(next, c.home);
        EXPECT_EQ(game.player.gold, 0);
        EXPECT_EQ(game.player.*c.carriedName, c.name);
        EXPECT_EQ(game.player.*c.carriedValue, c.value);
        EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, c.thanks);
    }
}

// A Fighter may carry every weapon on offer, so only the missing gold can stop him. For the Dagger
// he has 49, which is not greater than 50 - 1.
TEST_F(ArmsTest, OneGoldShortOfAnOfferTheKeyDoesNothing) {
    for (const Offer& c : kOffers) {
        SCOPED_TRACE(c.name);
        hero("Fighter", c.price - 1);
        keys({c.key});
        EXPECT_EQ(open(c.shop), Ending::KeysUsedUp) << "still waiting";
        EXPECT_EQ(game.player.gold, c.price - 1);
        EXPECT_EQ(game.player.armorRating, 0);
        EXPECT_EQ(game.player.armorName, "");
        EXPECT_EQ(game.player.weaponName, "Hands");
        EXPECT_EQ(game.player.weaponDamage, 1);
        EXPECT_TRUE(blankFrom(kNoneRow + 1));
    }
}

// A purchase overwrites what is carried, be it better or the same, and takes the full price with
// nothing given back. The armour purse runs 1360, 360, 180, 0 and the weapon purse 1080, 100, 50,
// 0.
TEST_F(ArmsTest, ACheaperOfferReplacesABetterOneAndTheSameOneIsPaidAgain) {
    struct Case {
        testing::Menu shop;
        const char* better;
        float betterValue;
        const char* cheaper;
        float gold;  // the better one and the cheaper one twice
        const char* name;
        float value;
        std::string Player::*carriedName;
        float Player::*carriedValue;
    };
    const Case cases[] = {
        {armorShopMenu, "4", 4, "1", 1000 + 180 + 180, "Padding Armor", 1, &Player::armorName,
         &Player::armorRating},
        {weaponShopMenu, "5", 11, "1", 980 + 50 + 50, "Dagger", 3, &Player::weaponName,
         &Player::weaponDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero("Fighter", c.gold);
        // Input for all three visits is queued at once; each open() takes one item key and one
        // Enter.
        keys({c.better});
        type("\n");
        keys({c.cheaper});
        type("\n");
        keys({c.cheaper});
        type("\n");
        EXPECT_EQ(open(c.shop), Ending::Returned);
        // Shows that the better item was really carried, so the lower value after the next visit
        // is a replacement.
        EXPECT_EQ(game.player.*c.carriedValue, c.betterValue) << "the better one first";
        EXPECT_EQ(open(c.shop), Ending::Returned);
        EXPECT_EQ(game.player.*c.carriedName, c.name);
        EXPECT_EQ(game.player.*c.carriedValue, c.value);
        EXPECT_EQ(open(c.shop), Ending::Returned);
        EXPECT_EQ(game.player.gold, 0);
        EXPECT_EQ(game.player.*c.carriedName, c.name);
        EXPECT_EQ(game.player.*c.carriedValue, c.value);
    }
}

// 600 covers the price of 565, so the class rule alone decides. It answers with a message and a
// pause but takes no gold.
TEST_F(ArmsTest, AMageWhoCanPayForTheLongSwordIsRefused) {
    hero("Mage", 600);
    keys({"4"});
    type("\n");
    EXPECT_EQ(open(weaponShopMenu), Ending::Returned);
    EXPECT_EQ(next, LocationId::WeaponShop);
    EXPECT_EQ(game.player.gold, 600);
    EXPECT_EQ(game.player.weaponName, "Hands");
    EXPECT_EQ(game.player.weaponDamage, 1);
    EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, R"(

 Sorry but this weapon is too heavy for you.

 Press [ENTER].
[foreground]

 55555 555 5555 555555 55 555 55555 555 5555

 fffff ffffffff
)");
}

// 500 is short of 565, and gold is tested first: the Mage gets neither the refusal nor a pause,
// and the menu keeps waiting.
TEST_F(ArmsTest, AMageWhoCannotPayForTheLongSwordIsNotAnswered) {
    hero("Mage", 500);
    keys({"4"});
    EXPECT_EQ(open(weaponShopMenu), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.gold, 500);
    EXPECT_TRUE(blankFrom(kNoneRow + 1));
}

// Of the four classes only the Fighter may carry the Great Sword (5); the Long Sword (4) is barred
// to the Mage alone, who has his own test above. With 1000 gold each hero can pay for either, so a
// refusal comes from class.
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

// Gold is a float, so the rule shows between whole numbers: 179.5 is greater than 180 - 1 and
// buys, while 179 is not and does not.
TEST(GoldTest, ABusinessTakesGoldGreaterThanThePriceMinusOne) {
    EXPECT_TRUE(canAfford(180, 180));
    EXPECT_FALSE(canAfford(179, 180));
    EXPECT_TRUE(canAfford(179.5F, 180)) << "the test is not 'at least the price'";
}

}  // namespace
}  // namespace wyrm
