// Creating the hero: name, rolls, keep or re-roll, class, starting values.
#include <gtest/gtest.h>

#include "hero/creation.hpp"
#include "support/fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::GameFixture;

// Character creation is run against queued keys and queued dice results, then the stored player or
// the drawn screen is checked. Each test fills the queues first and then calls create(). If the
// keys run out, the run ends as KeysUsedUp and the screen stays as it was at the prompt that was
// waiting. A script that reaches a class choice and its gold roll ends as Returned. The expected
// screens give the text first and then, after [foreground], one hexadecimal colour digit under
// each visible character.
class CreationTest : public GameFixture {
  protected:
    Ending create() {
        return run([&] { createCharacter(game); });
    }
    // Hit points, then STR, INT, WIS, DEX, CON, CHR.
    void rollSet(int hp, int str, int in, int wis, int dex, int con, int chr) {
        // The order must match the order of the draws. The gold is drawn after the class choice
        // and is not part of the set, so tests that get that far queue it separately.
        rolls({hp, str, in, wis, dex, con, chr});
    }
};

TEST_F(CreationTest, TheTypedNameIsKept) {
    type("Brannock\n");
    rollSet(25, 10, 10, 10, 10, 10, 10);
    // No keep or re-roll key is queued, so creation stops at that question, with the name already
    // stored.
    EXPECT_EQ(create(), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.name, "Brannock");
}

TEST_F(CreationTest, TheNameIsTypedAfterThePromptInYellow) {
    // Without a newline the entry never finishes, so no rolls are needed.
    type("Brannock");
    EXPECT_EQ(create(), Ending::KeysUsedUp);
    EXPECT_SCREEN(console.screen(), R"(

Enter your name adventurer: Brannock
[foreground]

eeeee eeee eeee eeeeeeeeeee eeeeeeee
)");
}

TEST_F(CreationTest, TheRollScreenShowsTheScoresWithoutTheClassBonus) {
    type("Vela\n");
    // Seven different values, so two swapped rows would show. The hit points are drawn first but
    // printed last.
    rollSet(44, 20, 3, 12, 9, 17, 5);
    EXPECT_EQ(create(), Ending::KeysUsedUp);
    EXPECT_EQ(dice.reseeds(), 1) << "one re-seed, then seven draws";
    EXPECT_SCREEN(console.screen(), R"(
              Vela

 STR:  20
 INT:  3
 WIS:  12
 DEX:  9
 CON:  17
 CHR:  5
 HP :  44

 Press [K]eep OR [R]e-roll.
[foreground]
              eeee

 eeee  ee
 eeee  e
 eeee  ee
 eeee  e
 eeee  ee
 eeee  e
 ee e  ee

 fffff ffffff ff ffffffffff
)");
}

TEST_F(CreationTest, ReRollingKeepsTheNameAndRollsEverythingAgain) {
    type("Vela\n");
    rollSet(10, 3, 3, 3, 3, 3, 3);
    // Neither "x" nor the scan-code key answers the question; only the "r" after them brings up
    // the second set.
    keys({"x", key::scan(72), "r"});
    rollSet(30, 18, 17, 16, 15, 14, 13);
    keys({"R"});
    rollSet(20, 10, 11, 12, 13, 14, 15);
    keys({"k", "1"});
    rolls({250});
    EXPECT_EQ(create(), Ending::Returned);
    // One re-seed for each of the three sets; the gold draw adds none.
    EXPECT_EQ(dice.reseeds(), 3);
    EXPECT_EQ(game.player.name, "Vela");
    EXPECT_EQ(game.player.hitPoints, 20);
    EXPECT_EQ(game.player.maxHitPoints, 20);
    EXPECT_EQ(game.player.strength, 11) << "10 rolled, +1 for the Fighter";
    EXPECT_EQ(game.player.charisma, 15);
    EXPECT_EQ(game.player.gold, 250);
}

TEST_F(CreationTest, EachClassGetsItsBonusAndMagicPoints) {
    struct Case {
        const char* key;
        const char* className;
        float strength, intelligence, wisdom, dexterity, magicPoints;
    };
    // Every score is rolled as 10, so the single 11 in a row marks where that class's +1 goes.
    const Case cases[] = {
        {"1", "Fighter", 11, 10, 10, 10, 0},
        {"2", "Mage", 10, 10, 11, 10, 12},
        {"3", "Cleric", 10, 11, 10, 10, 8},
        {"4", "Thief", 10, 10, 10, 11, 0},
    };
    for (const Case& c : cases) {
        // All four cases share one fixture, so the previous hero has to be wiped here.
        game.player = Player{};
        type("Hero\n");
        rollSet(25, 10, 10, 10, 10, 10, 10);
        // The four keys between "K" and the class key choose nothing, and the menu goes on
        // waiting.
        keys({"K", "5", "0", "a", key::scan(80), c.key});
        rolls({100});
        // ASSERT ends the test here, because keys left over from a failed case would feed the next
        // one.
        ASSERT_EQ(create(), Ending::Returned) << c.className;
        const Player& hero = game.player;
        EXPECT_EQ(hero.className, c.className);
        EXPECT_EQ(hero.strength, c.strength) << c.className;
        EXPECT_EQ(hero.intelligence, c.intelligence) << c.className;
        EXPECT_EQ(hero.wisdom, c.wisdom) << c.className;
        EXPECT_EQ(hero.dexterity, c.dexterity) << c.className;
        EXPECT_EQ(hero.magicPoints, c.magicPoints) << c.className;
        EXPECT_EQ(hero.constitution, 10);
        EXPECT_EQ(terminal.keysLeft(), 0U);
    }
}

TEST_F(CreationTest, TheClassMenuStaysOnTheScreenAfterTheChoice) {
    type("Hero\n");
    rollSet(25, 10, 10, 10, 10, 10, 10);
    keys({"k", "3"});
    rolls({499});
    EXPECT_EQ(create(), Ending::Returned);
    EXPECT_SCREEN(console.screen(), R"(

 Choose your character's class:
 1) - Fighter
 2) - Mage
 3) - Cleric
 4) - Thief
[foreground]

 dddddd dddd ddddddddddd dddddd
 dd d ddddddd
 dd d dddd
 dd d dddddd
 dd d ddddd
)");
}

TEST_F(CreationTest, StartingValues) {
    // Set beforehand, so that finding it false below proves creation clears it.
    game.flags.foundLockGadget = true;
    type("Hero\n");
    rollSet(25, 10, 10, 10, 10, 10, 10);
    keys({"k", "2"});
    rolls({100});
    EXPECT_EQ(create(), Ending::Returned);
    const Player& hero = game.player;
    EXPECT_EQ(hero.gold, 100);
    EXPECT_EQ(hero.level, 1);
    EXPECT_EQ(hero.armorRating, 0);
    EXPECT_EQ(hero.armorName, "");
    EXPECT_EQ(hero.weaponDamage, 1);
    EXPECT_EQ(hero.weaponName, "Hands");
    EXPECT_EQ(hero.experience, 0);
    EXPECT_EQ(hero.healingPotions, 0);
    EXPECT_EQ(hero.fireballPotions, 0);
    EXPECT_FALSE(hero.knownSpells.magicMissile || hero.knownSpells.fireball ||
                 hero.knownSpells.turnUndead);
    EXPECT_FALSE(game.flags.foundLockGadget);
    EXPECT_EQ(dice.reseeds(), 1) << "the gold continues the sequence of the rolls";
}

TEST_F(CreationTest, AnEmptyNameIsAccepted) {
    // Enter alone leaves the name's row blank, and the scores still start on row 3.
    type("\n");
    rollSet(25, 10, 10, 10, 10, 10, 10);
    EXPECT_EQ(create(), Ending::KeysUsedUp);
    EXPECT_SCREEN(console.screen(), R"(


 STR:  10
 INT:  10
 WIS:  10
 DEX:  10
 CON:  10
 CHR:  10
 HP :  25

 Press [K]eep OR [R]e-roll.
[foreground]


 eeee  ee
 eeee  ee
 eeee  ee
 eeee  ee
 eeee  ee
 eeee  ee
 ee e  ee

 fffff ffffff ff ffffffffff
)");
}

TEST_F(CreationTest, ANameLongerThanSixtySixCharactersPushesTheRowsDown) {
    // The name is indented by 14 blanks, so 66 characters just fill the 80 columns. With 70 the
    // row would need 84, so the name moves to the start of row 2 and STR goes from row 3 to row 4.
    const std::string name(70, 'N');
    type(name + "\n");
    rollSet(25, 10, 10, 10, 10, 10, 10);
    EXPECT_EQ(create(), Ending::KeysUsedUp);
    EXPECT_SCREEN(console.screen(), R"(

NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN

 STR:  10
 INT:  10
 WIS:  10
 DEX:  10
 CON:  10
 CHR:  10
 HP :  25

 Press [K]eep OR [R]e-roll.
[foreground]

eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee

 eeee  ee
 eeee  ee
 eeee  ee
 eeee  ee
 eeee  ee
 eeee  ee
 ee e  ee

 fffff ffffff ff ffffffffff
)");
}

}  // namespace
}  // namespace wyrm
