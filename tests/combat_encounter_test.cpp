// The encounter check of the dungeon rooms and the monster table it draws
// from.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "combat/encounter.hpp"
#include "combat/monsters.hpp"
#include "hero/info_screens.hpp"
#include "support/combat_fixture.hpp"

namespace wyrm {
namespace {

using testing::CombatFixture;
using testing::Ending;

// Runs the encounter check on scripted dice and keys. The ending tells how far it got: Returned
// means control went back to the room, KeysUsedUp that the game was still waiting for a key when
// the script ran out.
class EncounterTest : public CombatFixture {
  protected:
    Ending check() {
        return run([&] { encounterCheck(game); });
    }
    // What the previous room left on the screen.
    void drawRoom() {
        console.clearScreen();
        console.setColor(7);
        console.printLine(" The Fountain Room");
        console.printLine(" Water trickles into a stone basin.");
        console.printLine(" (N)orth (S)outh");
    }
};

TEST_F(EncounterTest, ThreeToSixStartNoFightAndLeaveTheScreenAlone) {
    for (int face = 3; face <= 6; ++face) {
        SCOPED_TRACE(face);
        // The Zombie brings damage 7, 28 hit points, tier 3 and the undead mark, so the zeros
        // expected below show that the check itself wiped the old opponent.
        meet(23);  // the last opponent, a Zombie
        game.monster.experienceReward = 12;
        drawRoom();
        const std::string before = dump();
        rolls({face});
        EXPECT_EQ(check(), Ending::Returned);
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(game.monster.damage, 0);
        EXPECT_EQ(game.monster.hitPoints, 0);
        EXPECT_EQ(game.monster.tier, 0);
        EXPECT_FALSE(game.monster.undead);
        EXPECT_EQ(game.monster.experienceReward, 0);
        EXPECT_EQ(game.monster.name, "Zombie") << "the name stays until the next fight";
        // The scripted value is gone, so the check did roll its die before it decided against a
        // fight.
        EXPECT_EQ(dice.valuesLeft(), 0U);
    }
}

TEST_F(EncounterTest, TheMonsterIsAnnouncedBelowTheRoomInLightCyan) {
    // Both faces that start a fight are tried. The second die, 7, picks the Elf, and with no Enter
    // scripted the check stops at the pause with the announcement still on the screen.
    for (int face : {1, 2}) {
        SCOPED_TRACE(face);
        const int reseeds = dice.reseeds();
        drawRoom();
        rolls({face, 7});
        EXPECT_EQ(check(), Ending::KeysUsedUp);
        // The part after [foreground] gives the colour of each printed character as a hex digit: 7
        // for the room's text, b (11) for the announcement, f (15) for the pause.
        EXPECT_SCREEN(console.screen(), R"(
 The Fountain Room
 Water trickles into a stone basin.
 (N)orth (S)outh

 There is a Elf here. The Elf attacks!

 Press [ENTER].
[foreground]
 777 77777777 7777
 77777 77777777 7777 7 77777 777777
 7777777 7777777

 bbbbb bb b bbb bbbbb bbb bbb bbbbbbbb

 fffff ffffffff
)");
        EXPECT_EQ(dice.reseeds() - reseeds, 2) << "each roll re-seeds";
    }
}

TEST_F(EncounterTest, EnterAfterTheAnnouncementStartsTheFight) {
    drawRoom();
    // Face 14 is the Ogre. The Enter ends the announcement's pause, and the fight then draws its
    // screen and runs out of keys at its prompt.
    rolls({1, 14});
    type("\n");
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), "                             * Combat *");
    EXPECT_EQ(rowText(8), "     Ogre");
    EXPECT_EQ(rowText(9), "     Hit Points: 40");
    EXPECT_EQ(rowText(10), "     Damage    : 9");
}

TEST_F(EncounterTest, AWonFightReturnsToTheRoom) {
    // A weapon of 20 kills the bat's 8 hit points with one blow, so the script needs just one
    // attack.
    game.player.weaponDamage = 20;
    // In order: 2 starts the fight, 2 picks the bat, 4 hits, 10 is the gold and 5 the experience.
    // The hero's 100 gold and 50 experience become 110 and 55.
    rolls({2, 2, 4, 10, 5});  // Gaint Bat (8 hit points), a hit, tier 1 rewards
    type("\n");
    keys({"a"});
    type("\n");
    EXPECT_EQ(check(), Ending::Returned);
    EXPECT_EQ(game.monster.experienceReward, 5);
    EXPECT_EQ(game.player.gold, 110);
    EXPECT_EQ(game.player.experience, 55);
}

TEST_F(EncounterTest, TheSecondDieNamesTheOpponent) {
    // The 25 kinds as the player meets them, by the face of the second die.
    const struct {
        const char* name;
        float damage, hitPoints, tier;
        bool undead;
    } kinds[] = {
        {"Gaint Ant", 3, 12, 1, false},    {"Gaint Bat", 2, 8, 1, false},
        {"Bandit", 5, 15, 2, false},       {"Bear", 7, 25, 2, false},
        {"Berserker", 7, 30, 3, false},    {"Red Dragon", 12, 70, 6, false},
        {"Elf", 5, 15, 2, false},          {"Ghoul", 5, 23, 3, true},
        {"Goblin", 4, 12, 2, false},       {"Hobgoblin", 6, 18, 2, false},
        {"Kobold", 3, 10, 1, false},       {"Lizard Man", 5, 22, 3, false},
        {"Minotaur", 7, 35, 4, false},     {"Ogre", 9, 40, 4, false},
        {"Orc", 5, 26, 3, false},          {"Gaint Rat", 3, 11, 1, false},
        {"Gaint Snake", 2, 10, 1, false},  {"Skeleton", 4, 14, 1, true},
        {"Gaint Spider", 3, 16, 1, false}, {"Wight", 10, 40, 4, true},
        {"Yellow Mold", 5, 30, 4, false},  {"Wolf", 4, 16, 2, false},
        {"Zombie", 7, 28, 3, true},        {"Green Dragon", 10, 60, 5, false},
        {"Black Ooze", 8, 55, 5, false},
    };
    // A monster added to the game's table stops this test from compiling until the list above has
    // it too.
    static_assert(std::size(kinds) == kMonsterKinds);
    int face = 0;
    for (const auto& kind : kinds) {
        // Faces count from 1, so an entry's place in the list is the face that must pick it; the
        // order of the list matters.
        ++face;
        SCOPED_TRACE(face);
        drawRoom();
        rolls({1, face});
        EXPECT_EQ(check(), Ending::KeysUsedUp);
        EXPECT_EQ(game.monster.name, kind.name);
        EXPECT_EQ(game.monster.damage, kind.damage);
        EXPECT_EQ(game.monster.hitPoints, kind.hitPoints);
        EXPECT_EQ(game.monster.tier, kind.tier);
        EXPECT_EQ(game.monster.undead, kind.undead);
        EXPECT_EQ(rowText(5), std::string(" There is a ") + kind.name + " here. The " + kind.name +
                                  " attacks!");
    }
}

TEST_F(EncounterTest, TheNextCheckClearsTheUndeadMark) {
    rolls({1, 18});  // Skeleton
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    EXPECT_TRUE(game.monster.undead);
    // Face 5 starts no fight, so no new monster can overwrite the mark: the check must clear it by
    // itself.
    rolls({5});
    EXPECT_EQ(check(), Ending::Returned);
    EXPECT_FALSE(game.monster.undead);
}

TEST_F(EncounterTest, AFlightLeavesTheNextCheckToChooseANewMonster) {
    // The first Enter ends the announcement and the second the pause after the escape, which
    // brings the check back to the room.
    rolls({1, 4, 2});  // Bear, then a successful flight
    type("\n");
    keys({"f"});
    type("\n");
    EXPECT_EQ(check(), Ending::Returned);
    EXPECT_EQ(game.monster.name, "Bear");
    rolls({2, 11});
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    EXPECT_EQ(game.monster.name, "Kobold");
    EXPECT_EQ(game.monster.hitPoints, 10);
}

TEST_F(EncounterTest, AfterTheInventoryTheAnnouncementFollowsItsScreen) {
    // The room's I shows the Inventory & Stats screen, then runs the check
    // before the room is drawn again.
    keys({" "});
    EXPECT_EQ(run([&] { showInventory(game); }), Ending::Returned);
    std::vector<std::string> before;
    for (int r = 1; r <= 24; ++r) {
        before.push_back(rowText(r));
    }
    // The announcement is expected to start at the cursor the inventory screen leaves behind, so
    // the position is taken before the check prints.
    const int cursorRow = console.screen().row();
    const auto scrollsBefore = console.screen().scrollCount();

    rolls({1, 15});
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    // Printing near the bottom scrolls the screen. What stood on row r before is then found on row
    // r - shift, and the first rows, as many as shift, are gone.
    const int shift = static_cast<int>(console.screen().scrollCount() - scrollsBefore);
    for (int r = 1 + shift; r < cursorRow; ++r) {
        EXPECT_EQ(rowText(r - shift), before[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
    // A blank line comes first. With the cursor on row 10 and no scrolling, the announcement
    // stands on row 11 and the pause on row 13.
    const int announcement = cursorRow + 1 - shift;
    EXPECT_EQ(rowText(announcement), " There is a Orc here. The Orc attacks!");
    EXPECT_EQ(fgAt(announcement, 2), 11);
    EXPECT_EQ(rowText(announcement + 2), " Press [ENTER].");
}

}  // namespace
}  // namespace wyrm
