// The Mystic Candle: magic-point refills, fireball potions, the Mage's spells.
#include <gtest/gtest.h>

#include "support/services_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::ServicesTest;

// Queues keys, opens the Mystic Candle and checks purse, magic points, potions and screen. Its
// offers fail in different ways: a refill refused for class gives a message and a pause, a refill
// refused for gold returns at once, and a potion the hero cannot pay for leaves the menu waiting.
// The queued input must match, as only the paths with a message pause for an Enter.
class HerbalistTest : public ServicesTest {};

// 5000 gold leaves class as the only ground for refusal.
TEST_F(HerbalistTest, OnlyMagesAndClericsGainMagicPoints) {
    for (const char* className : {"Thief", "Fighter"}) {
        hero(className, 5000);
        keys({"1"});
        type("\n");
        ASSERT_EQ(open(mysticCandleMenu), Ending::Returned) << className;
        EXPECT_EQ(next, LocationId::MysticCandle);
        EXPECT_EQ(game.player.gold, 5000) << className;
        EXPECT_EQ(game.player.magicPoints, 0) << className;
        EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, R"(

 Sorry you must be a Mage or Cleric to gain Magic Points.

 Press [ENTER].
[foreground]

 55555 555 5555 55 5 5555 55 555555 55 5555 55555 5555555

 fffff ffffffff
)");
    }
}

// The refill sets the class's maximum, 12 or 8, and costs 40 either way: 500 becomes 460.
TEST_F(HerbalistTest, TheRefill) {
    struct Case {
        const char* className;
        float gold;
        float goldAfter;
        float magicPoints;
    };
    const Case cases[] = {
        {"Mage", 40, 0, 12},
        {"Cleric", 40, 0, 8},
        {"Mage", 500, 460, 12},
    };
    for (const Case& c : cases) {
        hero(c.className, c.gold);
        // Starting at 2 tells a reset from an addition: adding the maximum would give the Mage 14,
        // not 12.
        game.player.magicPoints = 2;
        keys({"1"});
        type("\n");
        ASSERT_EQ(open(mysticCandleMenu), Ending::Returned) << c.className;
        EXPECT_EQ(next, LocationId::MysticCandle);
        EXPECT_EQ(game.player.gold, c.goldAfter) << c.className;
        EXPECT_EQ(game.player.magicPoints, c.magicPoints) << c.className;
        EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, R"(

 Your body feels energized! You now have your max Magic Points back.

 Press [ENTER].
[foreground]

 5555 5555 55555 5555555555 555 555 5555 5555 555 55555 555555 55555

 fffff ffffffff
)");
    }
}

// 8 is already the Cleric's maximum, yet the 40 is taken: 45 - 40 leaves 5.
TEST_F(HerbalistTest, AFullStoreIsStillPaidFor) {
    hero("Cleric", 45);
    game.player.magicPoints = 8;
    keys({"1"});
    type("\n");
    EXPECT_EQ(open(mysticCandleMenu), Ending::Returned);
    EXPECT_EQ(game.player.gold, 5);
    EXPECT_EQ(game.player.magicPoints, 8);
}

TEST_F(HerbalistTest, ACasterShortOfGoldIsSentBackAtOnce) {
    for (const char* className : {"Mage", "Cleric"}) {
        hero(className, 39);
        keys({"1"});
        ASSERT_EQ(open(mysticCandleMenu), Ending::Returned) << className;
        EXPECT_EQ(next, LocationId::MysticCandle);
        // The key was taken, so the return is the menu's answer to it.
        EXPECT_EQ(terminal.keysLeft(), 0U);
        EXPECT_EQ(game.player.gold, 39) << className;
        EXPECT_EQ(game.player.magicPoints, 0) << className;
        EXPECT_TRUE(blankFrom(kNoneRow + 1)) << "no message, no pause: " << className;
    }
}

// The count shown is the one after the purchase, 1 + 1 = 2, with two spaces on each side of it.
TEST_F(HerbalistTest, AFireballPotionsMessageHasNoLeadingSpace) {
    hero("Thief", 250);
    game.player.fireballPotions = 1;
    keys({"3"});
    type("\n");
    EXPECT_EQ(open(mysticCandleMenu), Ending::Returned);
    EXPECT_EQ(next, LocationId::MysticCandle);
    EXPECT_EQ(game.player.gold, 0);
    EXPECT_EQ(game.player.fireballPotions, 2);
    EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, R"(

You now have  2  fireball potions.

 Press [ENTER].
[foreground]

eee eee eeee  e  eeeeeeee eeeeeeee

 fffff ffffffff
)");
}

// 249 is not greater than 250 - 1. Unlike the refill, the key is ignored and the menu stays open.
TEST_F(HerbalistTest, AFireballPotionForLessThanItsPriceIsIgnored) {
    hero("Mage", 249);
    keys({"3"});
    EXPECT_EQ(open(mysticCandleMenu), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.gold, 249);
    EXPECT_EQ(game.player.fireballPotions, 0);
    EXPECT_TRUE(blankFrom(kNoneRow + 1));
}
}  // namespace
}  // namespace wyrm
