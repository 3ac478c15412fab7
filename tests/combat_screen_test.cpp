// The combat screen drawn at the start of every turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/combat_fixture.hpp"

namespace wyrm {
namespace {

using testing::CombatFixture;
using testing::Ending;

// Starts a fight without queued keys, so that it stops at the first command prompt with the
// freshly drawn screen in view. The constructor prepares the hero, and a test may still change a
// name before fight() draws. The hero stands on rows 3 to 6, the monster on 8 to 10 and the prompt
// on 13, unless a long name moves them down.
class CombatScreenTest : public CombatFixture {
  protected:
    // 17 is below the hero's maximum, so a screen showing the maximum would fail. The different
    // potion counts would reveal a swap.
    CombatScreenTest() {
        game.player.hitPoints = 17;
        game.player.healingPotions = 2;
        game.player.fireballPotions = 0;
        game.player.weaponName = "Long Sword";
        game.player.armorName = "Chain Mail";
    }
};

TEST_F(CombatScreenTest, TheHeroAndTheMonsterStandInTheirRowsAndColours) {
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_SCREEN(console.screen(), R"(
                             * Combat *
-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-
     Brannock
     Hit Points: 17           Healing Potions : 2
     Weapon    :Long Sword    Fireball Potions: 0
     Armor     :Chain Mail

     Orc
     Hit Points: 26
     Damage    : 5
-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-

 Enter your combat command (A,F,U,C,I,H-Help)?
[foreground]
                             c cccccc c
2222222222222222222222222222222222222222222222222222222222222222222222222222222
     eeeeeeee
     eee eeeeeee ee           eeeeeee eeeeeee e e
     eeeeee    eeeee eeeee    eeeeeeee eeeeeeee e
     eeeee     eeeeee eeee

     666
     666 6666666 66
     666666    6 6
2222222222222222222222222222222222222222222222222222222222222222222222222222222

 44444 4444 444444 4444444 4444444444444444444
)");
    EXPECT_EQ(console.screen().row(), 14) << "the turn's messages start below the prompt";
    EXPECT_EQ(console.screen().column(), 1);
}

TEST_F(CombatScreenTest, ALongNamePushesEveryRowDownAndHidesNothing) {
    // 75 characters still fit beside the five blanks; a longer name starts
    // on the next row (and 160 take two).
    struct Case {
        std::size_t length;
        int shift;
    };
    // Five blanks and 75 letters fill the 80 columns exactly. 76 letters start on row 4 and move
    // the rest by one row; 160 fill rows 4 and 5 and move it by two.
    for (const Case c : {Case{75, 0}, Case{76, 1}, Case{160, 2}}) {
        SCOPED_TRACE(c.length);
        game.player.name = std::string(c.length, 'n');
        ASSERT_EQ(fight(), Ending::KeysUsedUp);
        const int shift = c.shift;
        // The first 29 columns hold the hero's own values and the potions follow, so a half left
        // behind on its old row would show.
        const auto left = [&](int row) { return rowText(row + shift).substr(0, 29); };
        const auto right = [&](int row) { return rowText(row + shift).substr(29); };
        EXPECT_EQ(left(4), "     Hit Points: 17          ");
        EXPECT_EQ(right(4), " Healing Potions : 2");
        EXPECT_EQ(left(5), "     Weapon    :Long Sword   ");
        EXPECT_EQ(right(5), " Fireball Potions: 0");
        EXPECT_EQ(rowText(6 + shift), "     Armor     :Chain Mail");
        EXPECT_EQ(rowText(13 + shift), " Enter your combat command (A,F,U,C,I,H-Help)?");
        std::size_t nameLeft = 0;
        // Ends just above the hit points, whose label has an n of its own that would spoil the
        // count.
        for (int row = 3; row <= 3 + shift; ++row) {
            const std::string text = rowText(row);
            nameLeft += static_cast<std::size_t>(std::count(text.begin(), text.end(), 'n'));
        }
        EXPECT_EQ(nameLeft, c.length) << "nothing written over the name";
    }
}

// The label stays when there is no armour, and row 7 is still the blank between hero and monster.
TEST_F(CombatScreenTest, WithoutArmourTheArmourRowEndsAtTheColon) {
    game.player.armorName.clear();
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(6), "     Armor     :");
    EXPECT_EQ(rowText(7), "");
}

}  // namespace
}  // namespace wyrm
