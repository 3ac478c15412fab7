// The encounter check of the dungeon rooms and the monster table it draws
// from.
#include <gtest/gtest.h>

#include <array>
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
        EXPECT_EQ(dice.valuesLeft(), 0U);
    }
}

TEST_F(EncounterTest, TheMonsterIsAnnouncedBelowTheRoomInLightCyan) {
    for (int face : {1, 2}) {
        SCOPED_TRACE(face);
        const int reseeds = dice.reseeds();
        drawRoom();
        rolls({face, 7});
        EXPECT_EQ(check(), Ending::KeysUsedUp);
        EXPECT_EQ(rowText(1), " The Fountain Room");
        EXPECT_EQ(rowText(3), " (N)orth (S)outh");
        EXPECT_EQ(rowText(4), "");
        EXPECT_EQ(rowText(5), " There is a Elf here. The Elf attacks!");
        EXPECT_EQ(fgAt(5, 2), 11);
        EXPECT_EQ(fgAt(5, 38), 11);
        EXPECT_EQ(rowText(6), "");
        EXPECT_EQ(rowText(7), " Press [ENTER].");
        EXPECT_EQ(dice.reseeds() - reseeds, 2) << "each roll re-seeds";
    }
}

TEST_F(EncounterTest, EnterAfterTheAnnouncementStartsTheFight) {
    drawRoom();
    rolls({1, 14});
    type("\n");
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), "                             * Combat *");
    EXPECT_EQ(rowText(8), "     Ogre");
    EXPECT_EQ(rowText(9), "     Hit Points: 40");
    EXPECT_EQ(rowText(10), "     Damage    : 9");
}

TEST_F(EncounterTest, AWonFightReturnsToTheRoom) {
    game.player.weaponDamage = 20;
    rolls({2, 2, 4, 10, 5});  // Gaint Bat (8 hit points), a hit, tier 1 rewards
    type("\n");
    keys({"a"});
    type("\n");
    EXPECT_EQ(check(), Ending::Returned);
    EXPECT_EQ(game.monster.experienceReward, 5);
    EXPECT_EQ(game.player.gold, 110);
    EXPECT_EQ(game.player.experience, 55);
}

TEST_F(EncounterTest, EveryRowIsCopiedAsItStands) {
    const std::array<const char*, kMonsterKinds> names = {
        "Gaint Ant",   "Gaint Bat",   "Bandit",   "Bear",         "Berserker",
        "Red Dragon",  "Elf",         "Ghoul",    "Goblin",       "Hobgoblin",
        "Kobold",      "Lizard Man",  "Minotaur", "Ogre",         "Orc",
        "Gaint Rat",   "Gaint Snake", "Skeleton", "Gaint Spider", "Wight",
        "Yellow Mold", "Wolf",        "Zombie",   "Green Dragon", "Black Ooze"};
    for (int number = 1; number <= kMonsterKinds; ++number) {
        SCOPED_TRACE(number);
        const MonsterKind& kind = monsterKind(number);
        rolls({1, number});
        EXPECT_EQ(check(), Ending::KeysUsedUp);
        const std::string name = names[static_cast<std::size_t>(number - 1)];
        EXPECT_EQ(game.monster.name, name);
        EXPECT_EQ(kind.name, name);
        EXPECT_EQ(game.monster.damage, static_cast<float>(kind.damage));
        EXPECT_EQ(game.monster.hitPoints, static_cast<float>(kind.hitPoints));
        EXPECT_EQ(game.monster.tier, static_cast<float>(kind.tier));
        const bool undead = number == 8 || number == 18 || number == 20 || number == 23;
        EXPECT_EQ(game.monster.undead, undead);
        EXPECT_EQ(kind.undead, undead);
    }
}

TEST_F(EncounterTest, SomeRowsCheckedByHand) {
    const struct {
        int number;
        int damage, hitPoints, tier;
    } rows[] = {{1, 3, 12, 1}, {6, 12, 70, 6}, {15, 5, 26, 3}, {20, 10, 40, 4}, {25, 8, 55, 5}};
    for (const auto& row : rows) {
        const MonsterKind& kind = monsterKind(row.number);
        EXPECT_EQ(kind.damage, row.damage) << kind.name;
        EXPECT_EQ(kind.hitPoints, row.hitPoints) << kind.name;
        EXPECT_EQ(kind.tier, row.tier) << kind.name;
    }
}

TEST_F(EncounterTest, TheNextCheckClearsTheUndeadMark) {
    rolls({1, 18});  // Skeleton
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    EXPECT_TRUE(game.monster.undead);
    rolls({5});
    EXPECT_EQ(check(), Ending::Returned);
    EXPECT_FALSE(game.monster.undead);
}

TEST_F(EncounterTest, AFlightLeavesTheNextCheckToChooseANewMonster) {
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
    const int cursorRow = console.screen().row();
    const auto scrollsBefore = console.screen().scrollCount();

    rolls({1, 15});
    EXPECT_EQ(check(), Ending::KeysUsedUp);
    const int shift = static_cast<int>(console.screen().scrollCount() - scrollsBefore);
    for (int r = 1 + shift; r < cursorRow; ++r) {
        EXPECT_EQ(rowText(r - shift), before[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
    const int announcement = cursorRow + 1 - shift;
    EXPECT_EQ(rowText(announcement), " There is a Orc here. The Orc attacks!");
    EXPECT_EQ(fgAt(announcement, 2), 11);
    EXPECT_EQ(rowText(announcement + 2), " Press [ENTER].");
}

}  // namespace
}  // namespace wyrm
