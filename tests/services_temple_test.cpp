// The Holy Altar: healing, the potion, the Cleric's spells, donations.
#include <gtest/gtest.h>

#include "support/services_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::ServicesTest;

// Plays the altar's menu from scripted input and checks the purse, the hero and the screen
// afterwards. A test sets up the hero, queues the menu choice with keys() and typed lines with
// type(), then runs holyAltarMenu through open(), which uses that input up. The Ending tells
// whether the menu returned or the script ran out first. Screen rows are counted from kNoneRow.
class TempleTest : public ServicesTest {};

TEST_F(TempleTest, HealingAtFullHitPointsStillTakesTheGold) {
    hero("Fighter", 10);
    // With no wound to heal, the blessing still costs 5 of the 10 gold, and the hit points stay at
    // their maximum.
    game.player.hitPoints = game.player.maxHitPoints = 30;
    keys({"1"});
    type("\n");
    EXPECT_EQ(open(holyAltarMenu), Ending::Returned);
    EXPECT_EQ(next, LocationId::HolyAltar);
    EXPECT_EQ(game.player.gold, 5);
    EXPECT_EQ(game.player.hitPoints, 30);
    // The number ends the first row; the blessing does not fit behind it.
    EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, R"(

 You are blessed my son, your hit points now show HP: 30
  May god speed in thy quest.

 Press [ENTER].
[foreground]

 eee eee eeeeeee ee eeee eeee eee eeeeee eee eeee eee ee
  eee eee eeeee ee eee eeeeee

 fffff ffffffff
)");
}

TEST_F(TempleTest, HealingWithExactlyFiveGoldHealsOnePoint) {
    hero("Thief", 5);
    game.player.hitPoints = 7;
    keys({"1"});
    type("\n");
    EXPECT_EQ(open(holyAltarMenu), Ending::Returned);
    EXPECT_EQ(game.player.gold, 0);
    EXPECT_EQ(game.player.hitPoints, 8);
    EXPECT_EQ(rowText(kMessageRow), " You are blessed my son, your hit points now show HP: 8");
    EXPECT_EQ(rowText(kMessageRow + 1), "  May god speed in thy quest.");
}

TEST_F(TempleTest, TooLittleGoldIsIgnoredWithoutAWord) {
    struct Case {
        const char* key;
        float gold;
        const char* what;
    };
    // The first two purses are one gold short of the prices, 5 and 100. An empty purse is turned
    // away before an amount is asked for.
    const Case cases[] = {
        {"1", 4, "healing with 4 gold"},
        {"4", 99, "a potion with 99 gold"},
        {"3", 0, "a donation with no gold"},
    };
    for (const Case& c : cases) {
        hero("Cleric", c.gold);
        keys({c.key});
        EXPECT_EQ(open(holyAltarMenu), Ending::KeysUsedUp) << c.what;
        EXPECT_EQ(game.player.gold, c.gold) << c.what;
        EXPECT_EQ(game.player.hitPoints, 20) << c.what;
        EXPECT_EQ(game.player.healingPotions, 0) << c.what;
        // A pause or an amount prompt would run out of keys as well, so the ending alone proves
        // little; the blank rows show that neither was reached.
        EXPECT_TRUE(blankFrom(kNoneRow + 1)) << c.what;
    }
}

TEST_F(TempleTest, APotionForExactlyOneHundredGold) {
    hero("Mage", 100);
    game.player.healingPotions = 2;
    keys({"4"});
    type("\n");
    EXPECT_EQ(open(holyAltarMenu), Ending::Returned);
    EXPECT_EQ(next, LocationId::HolyAltar);
    EXPECT_EQ(game.player.gold, 0);
    EXPECT_EQ(game.player.healingPotions, 3);
    EXPECT_SCREEN_ROWS(console.screen(), kNoneRow + 1, R"(

 You now have  3  healing potions.

 Press [ENTER].
[foreground]

 eee eee eeee  e  eeeeeee eeeeeeee

 fffff ffffffff
)");
}

TEST_F(TempleTest, Donations) {
    struct Case {
        float gold;
        const char* typed;
        float goldAfter;
        int refusals;
    };
    // A gift larger than the purse takes what there is: 80 from 50 leaves 0. An empty line counts
    // as 0, and spaces around a number are ignored. Negative, fractional and wordy answers are
    // refused, so the last case has two refusals before its empty line.
    const Case cases[] = {
        {50, "80\n", 0, 0},        {50, "0\n", 50, 0},         {50, "\n", 50, 0},
        {50, "  20  \n", 30, 0},   {50, "-100\n10\n", 40, 1},  {50, "2.5\n10\n", 40, 1},
        {50, "gold\n10\n", 40, 1}, {50, "-1\n0.5\n\n", 50, 2},
    };
    for (const Case& c : cases) {
        hero("Thief", c.gold);
        keys({"3"});
        type(c.typed);
        // This Enter answers the pause that follows the thanks.
        type("\n");
        ASSERT_EQ(open(holyAltarMenu), Ending::Returned) << c.typed;
        EXPECT_EQ(next, LocationId::HolyAltar);
        EXPECT_EQ(game.player.gold, c.goldAfter) << c.typed;
        EXPECT_EQ(terminal.keysLeft(), 0U) << c.typed;
        // Each refusal takes three rows: the line, a blank row, the notice.
        const int answerRow = kNoneRow + 1 + 3 * c.refusals;
        for (int i = 0; i < c.refusals; ++i) {
            // With two refusals, the refused prompts stand at kNoneRow + 1 and + 4, and the
            // accepted one at + 7.
            const int row = kNoneRow + 1 + 3 * i;
            EXPECT_EQ(rowText(row + 1), "") << c.typed;
            EXPECT_EQ(rowText(row + 2), "Redo from start") << c.typed;
        }
        EXPECT_EQ(rowText(answerRow).substr(0, 17), "Enter the amount:") << c.typed;
        EXPECT_EQ(fgAt(answerRow, 1), 6);
        EXPECT_EQ(rowText(answerRow + 2),
                  " Thank you my son. The church needs all the help it can get.")
            << c.typed;
        EXPECT_EQ(fgAt(answerRow + 2, 2), 14);
        expectPauseAt(answerRow + 4);
    }
}

TEST_F(TempleTest, ARefusedDonationShowsTheNoticeAndAsksAgain) {
    hero("Thief", 50);
    keys({"3"});
    // The script stops after the refused line, which holds the screen at the second prompt.
    type("-100\n");
    EXPECT_EQ(open(holyAltarMenu), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.gold, 50) << "nothing is taken, nor given, before a good answer";
    EXPECT_EQ(rowText(kNoneRow + 1), "Enter the amount: -100");
    EXPECT_EQ(rowText(kNoneRow + 2), "");
    EXPECT_EQ(rowText(kNoneRow + 3), "Redo from start");
    EXPECT_EQ(rowText(kNoneRow + 4), "Enter the amount:");
}
}  // namespace
}  // namespace wyrm
