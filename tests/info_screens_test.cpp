// The Inventory & Stats screen and the Help on Commands screen.
#include <gtest/gtest.h>

#include <string>

#include "hero/creation.hpp"
#include "hero/info_screens.hpp"
#include "support/fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::GameFixture;

// The inventory and the help screen are drawn and then read back, as whole golden pictures and as
// single rows. Inventory tests first make a hero through real character creation with fixed rolls,
// then adjust the player's fields before showing the screen. The inventory waits for a space and
// the help screen for a line ended by Enter, so a test without that input leaves the screen
// standing as KeysUsedUp. The inventory's left column flows down from the name, while its right
// column keeps to fixed rows.
class InventoryTest : public GameFixture {
  protected:
    // A hero straight from creation: the class key picks the class.
    void createHero(const std::string& classKey, const std::string& name = "Ysolde") {
        type(name + "\n");
        // Hit points 31, then STR 15, INT 12, WIS 9, DEX 17, CON 8, CHR 13, before the class
        // bonus. The 347 queued below is the gold.
        rolls({31, 15, 12, 9, 17, 8, 13});
        keys({"k", classKey});
        rolls({347});
        // A failed ASSERT in a helper returns from the helper only; the test that called it
        // carries on.
        ASSERT_EQ(run([&] { createCharacter(game); }), Ending::Returned);
    }
    // Shows the screen and leaves it standing at its wait.
    void showAndWait() {
        // A single space still in the queue would close the screen and fail this check.
        ASSERT_EQ(run([&] { showInventory(game); }), Ending::KeysUsedUp);
    }
};

TEST_F(InventoryTest, AFreshHeroOfEachClass) {
    struct Case {
        const char* key;
        const char* golden;
        const char* classRow;
        const char* magicRow;
    };
    const Case cases[] = {
        {"1", "inventory_fighter", "     Class: Fighter", "     Magic Points:  0"},
        {"2", "inventory_mage", "     Class: Mage", "     Magic Points:  12"},
        {"3", "inventory_cleric", "     Class: Cleric", "     Magic Points:  8"},
        {"4", "inventory_thief", "     Class: Thief", "     Magic Points:  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        game.player = Player{};
        createHero(c.key);
        showAndWait();
        EXPECT_GOLDEN(console.screen(), c.golden);
        EXPECT_EQ(rowText(11), c.classRow);
        EXPECT_EQ(rowText(14), c.magicRow);
        EXPECT_EQ(rowText(10), "     Level: 1                 Spells:");
        EXPECT_EQ(rowText(12), "     Exp:   0");
        EXPECT_EQ(rowText(18), "     Weapon: Hands");
        EXPECT_EQ(rowText(19), "     Armor :") << "no armour yet";
        // Spells are printed from column 30 on. The longest left-hand text in these rows, the hit
        // points, ends at column 20, so a shorter row means no spell.
        for (int r : {11, 12, 13}) {
            EXPECT_LT(rowText(r).size(), 30U) << "no spell on row " << r;
        }
    }
}

TEST_F(InventoryTest, EveryRowIsYellowAndOnlyTheNoticeIsWhite) {
    createHero("2");
    showAndWait();
    for (int r = 1; r <= 24; ++r) {
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(bgAt(r, c), 0) << r << "," << c;
            // Row 22 holds the white notice and is checked separately below.
            if (r != 22) {
                ASSERT_EQ(fgAt(r, c), 14) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(rowText(22), std::string(19, ' ') + " Press [SPACE].");
    EXPECT_EQ(fgAt(22, 21), 15);
    // Row 21 is blank, but its cells still carry the colour that was set when the screen was
    // cleared.
    EXPECT_EQ(fgAt(21, 1), 14) << "the clear used the yellow already set";
}

TEST_F(InventoryTest, AMageWhoLearnedOnlyLightningBoltKeepsTheSpellOnItsRow) {
    createHero("2");
    game.player.knownSpells.lightningBolt = true;
    showAndWait();
    EXPECT_GOLDEN(console.screen(), "inventory_mage_lightning_bolt");
    EXPECT_EQ(rowText(11), "     Class: Mage");
    // Each spell has its own number and row. With the first one unknown, the second stays on row
    // 12 instead of moving up to row 11.
    EXPECT_EQ(rowText(12), "     Exp:   0                 2) Lighting Bolt");
    EXPECT_EQ(rowText(13), "     Hit Points:  31");
}

TEST_F(InventoryTest, AClericWithAllThreeSpells) {
    createHero("3");
    KnownSpells& spells = game.player.knownSpells;
    spells.majorWoundsHeal = spells.healAll = spells.turnUndead = true;
    game.player.healingPotions = 2;
    game.player.fireballPotions = 11;
    game.player.experience = 1250;
    game.player.armorName = "Chain Mail";
    showAndWait();
    EXPECT_GOLDEN(console.screen(), "inventory_cleric_all_spells");
    // INT is the 12 rolled plus 1 for the Cleric.
    EXPECT_EQ(rowText(4), "     INT: 13                  Fireball Potions:  11");
    EXPECT_EQ(rowText(5), "     WIS: 9                   Healing Potions :  2");
    // Cuts off the 29 columns on the left. substr throws if the row is shorter than that, so a
    // missing spell can also end the test with an exception.
    EXPECT_EQ(rowText(11).substr(29), " 1) Major Wounds Heal");
    EXPECT_EQ(rowText(12).substr(29), " 2) Heal All");
    EXPECT_EQ(rowText(13).substr(29), " 3) Turn Undead");
    EXPECT_EQ(rowText(19), "     Armor : Chain Mail");
}

TEST_F(InventoryTest, ALongNamePushesTheLeftColumnDownButNotTheRightOne) {
    const std::string name =
        "Ysolde the Unwearying and Daughter of the Seventh Lantern of Veltrane";
    ASSERT_EQ(name.size(), 69U);
    createHero("4", name);
    showAndWait();
    EXPECT_GOLDEN(console.screen(), "inventory_long_name");
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(2), name);
    // With the 14 blanks of indent the name needs 83 columns, so it starts on row 2 and pushes STR
    // from row 3 to row 4. "Items:" keeps row 3 and now stands there alone.
    EXPECT_EQ(rowText(3), std::string(29, ' ') + " Items:");
    EXPECT_EQ(rowText(4), "     STR: 15                  Fireball Potions:  0");
    EXPECT_EQ(rowText(10), std::string(29, ' ') + " Spells:") << "the left column's gap is here";
    EXPECT_EQ(rowText(11), "     Level: 1");
    // One row lower than with a short name, while the notice keeps row 22.
    EXPECT_EQ(rowText(20), "     Armor :");
    EXPECT_EQ(rowText(22), std::string(19, ' ') + " Press [SPACE].");
}

TEST_F(InventoryTest, ANameThatJustFitsStaysOnTheFirstRow) {
    const std::string name(66, 'Y');
    createHero("1", name);
    showAndWait();
    // 14 + 66 fills all 80 columns exactly, and the full row must not cause an extra line break.
    EXPECT_EQ(rowText(1), std::string(14, ' ') + name);
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(rowText(3), "     STR: 16                  Items:");
}

TEST_F(InventoryTest, OnlyTheSpaceBarLeaves) {
    createHero("1");
    // The last entry is one key string of two blanks, which does not count as the space bar
    // either.
    keys({key::kEnter, "q", "Q", key::kEscape, key::scan(57), key::scan(72), "  "});
    showAndWait();
    EXPECT_EQ(terminal.keysLeft(), 0U);
    keys({"x", " ", "n"});
    EXPECT_EQ(run([&] { showInventory(game); }), Ending::Returned);
    EXPECT_EQ(terminal.keysLeft(), 1U) << "the key after the space is not taken";
    EXPECT_EQ(rowText(22), std::string(19, ' ') + " Press [SPACE].") << "the screen stays";
}

class HelpTest : public GameFixture {};

TEST_F(HelpTest, TheHelpScreen) {
    console.setColor(14, 0);
    EXPECT_EQ(run([&] { showHelp(game); }), Ending::KeysUsedUp);
    EXPECT_GOLDEN(console.screen(), "help");
    EXPECT_EQ(rowText(1), std::string(29, ' ') + " -= Help on Commands =-");
    EXPECT_EQ(fgAt(1, 31), 10);
    // The commands stand on every second row from 3 to 19. String positions count from 0 and fgAt
    // columns from 1, so the letter at index 20 is in column 21 and the dash at index 22 in column
    // 23.
    for (int r = 3; r <= 19; r += 2) {
        EXPECT_EQ(rowText(r).substr(0, 24).find_first_not_of(' '), 20U) << r;
        EXPECT_EQ(rowText(r)[22], '-') << r;
        EXPECT_EQ(fgAt(r, 22), 9) << r;
        EXPECT_EQ(rowText(r + 1), "") << r + 1;
    }
    EXPECT_EQ(rowText(17), std::string(19, ' ') + " U - Up\\Use Item               D - Down");
    EXPECT_EQ(rowText(21), " Press [ENTER].");
    EXPECT_EQ(fgAt(21, 2), 15);
    EXPECT_EQ(console.screen().row(), 21) << "the line is read on the prompt's row";
}

TEST_F(HelpTest, TypedTextIsEchoedAndDiscardedOnEnter) {
    // Without Enter the line stays open, so the echo can be read right after the prompt.
    type("look");
    EXPECT_EQ(run([&] { showHelp(game); }), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(21), " Press [ENTER].look");
    type("look\n");
    EXPECT_EQ(run([&] { showHelp(game); }), Ending::Returned);
    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_EQ(game.player.name, "") << "nothing changes";
}

TEST_F(HelpTest, ALineWithACommaIsRefusedAndAskedAgain) {
    // The comma makes the first line invalid; the second newline answers the repeated prompt with
    // an empty line.
    type("a,b\n\n");
    EXPECT_EQ(run([&] { showHelp(game); }), Ending::Returned);
    // The second prompt stands on row 24, so its Enter scrolls the screen.
    EXPECT_EQ(rowText(20), " Press [ENTER].a,b");
    // Before the scroll the first prompt is on row 21, a blank row on 22, the message on 23 and
    // the new prompt on 24. The last Enter moves each of them up by one.
    EXPECT_EQ(rowText(21), "");
    EXPECT_EQ(rowText(22), "Redo from start");
    EXPECT_EQ(rowText(23), " Press [ENTER].");
}

}  // namespace
}  // namespace wyrm
