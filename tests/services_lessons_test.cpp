// The spell lessons of the Holy Altar (the Cleric's) and the Mystic Candle
// (the Mage's): one routine, the same rules, tested as one table.
#include <gtest/gtest.h>

#include <string>

#include "support/services_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::Menu;
using testing::ServicesTest;

// Runs the same checks over six spells taught at two businesses. Key 2 at the business opens the
// spell list and the next key picks the spell, so a lesson takes both keys and then an Enter for
// the pause. Class is tested at the business and gold in the list: a hero of the wrong class does
// not get to see the list, while a pupil short of gold sees it but gets no answer to his key.
struct Lesson {
    Menu business;
    LocationId home;
    const char* className;  // the one class taught there
    const char* key;
    float price;
    // Points at one flag in KnownSpells, so a single loop can read or set any of the six.
    bool KnownSpells::*spell;
    // Labels failures only; the spelling on screen is checked in the expected texts.
    const char* name;
};

constexpr Lesson kLessons[] = {
    {holyAltarMenu, LocationId::HolyAltar, "Cleric", "1", 100, &KnownSpells::majorWoundsHeal,
     "Major Wounds Heal"},
    {holyAltarMenu, LocationId::HolyAltar, "Cleric", "2", 350, &KnownSpells::healAll, "Heal All"},
    {holyAltarMenu, LocationId::HolyAltar, "Cleric", "3", 500, &KnownSpells::turnUndead,
     "Turn Undead"},
    {mysticCandleMenu, LocationId::MysticCandle, "Mage", "1", 100, &KnownSpells::magicMissile,
     "Magic Missile"},
    {mysticCandleMenu, LocationId::MysticCandle, "Mage", "2", 300, &KnownSpells::lightningBolt,
     "Lightning Bolt"},
    {mysticCandleMenu, LocationId::MysticCandle, "Mage", "3", 500, &KnownSpells::fireball,
     "Fireball"},
};

class LessonTest : public ServicesTest {};

// Key 2 opens the list. With no gold 1, 2 and 3 do nothing there, and neither does q, so the list
// stays up and the whole screen can be compared.
TEST_F(LessonTest, TheListsOwnClassWithNoGoldSeesTheListButCanLearnNothing) {
    struct Case {
        Menu business;
        LocationId home;
        const char* className;
        Menu spellList;
        const char* screen;
    };
    const Case cases[] = {
        {holyAltarMenu, LocationId::HolyAltar, "Cleric", healingSpellsMenu, R"(
                             * HEALING SPELLS *

     1) Major Wounds Heal (+5 hp)....100gp

     2) Heal All....350gp

     3) Turn Undead....500gp

 Pray tell which do you which to study?
 Press (0) for none.
[foreground]
                             e eeeeeee eeeeee e

     ee eeeee eeeeee eeee eee eeeeeeeeeeee

     ee eeee eeeeeeeeeeee

     ee eeee eeeeeeeeeeeeeee

 eeee eeee eeeee ee eee eeeee ee eeeeee
 eeeee eee eee eeeee
)"},
        {mysticCandleMenu, LocationId::MysticCandle, "Mage", mageSpellsMenu, R"(
                             * MAGE SPELLS *

 1) Magic Missile....100gp

 2) Lighting Bolt....300gp

 3) Fireball....500gp

 Pray tell which do you which to study?
 Press (0) for none.
[foreground]
                             e eeee eeeeee e

 ee eeeee eeeeeeeeeeeeeeee

 ee eeeeeeee eeeeeeeeeeeee

 ee eeeeeeeeeeeeeeeee

 eeee eeee eeeee ee eee eeeee ee eeeeee
 eeeee eee eee eeeee
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        hero(c.className, 0);
        keys({"2", "1", "2", "3", "q"});
        EXPECT_EQ(open(c.business), Ending::KeysUsedUp);
        EXPECT_SCREEN(console.screen(), c.screen);

        keys({"0"});
        // The first run stopped inside the list when its keys ran out, so the list is called
        // directly here to show that 0 leads home.
        EXPECT_EQ(run([&] { next = c.spellList(game); }), Ending::Returned);
        EXPECT_EQ(next, c.home);
        // Goes through all six spells, so one learned from the other list would show too.
        for (const Lesson& lesson : kLessons) {
            EXPECT_FALSE(game.player.knownSpells.*lesson.spell) << lesson.name;
        }
    }
}

TEST_F(LessonTest, EachSpellIsLearnedForExactlyItsPrice) {
    for (const Lesson& c : kLessons) {
        SCOPED_TRACE(c.name);
        hero(c.className, c.price);
        keys({"2", c.key});
        type("\n");
        ASSERT_EQ(open(c.business), Ending::Returned);
        EXPECT_EQ(next, c.home);
        EXPECT_EQ(game.player.gold, 0);
        EXPECT_TRUE(game.player.knownSpells.*c.spell);
        // The list and its prompt fill ten rows, so the message is looked for below them.
        EXPECT_SCREEN_ROWS(console.screen(), 11, R"(

 Your enter a chamber were you read books upon books till you got the spell down
 and cast it with easy.

 Press [ENTER].
[foreground]

 eeee eeeee e eeeeeee eeee eee eeee eeeee eeee eeeee eeee eee eee eee eeeee eeee
 eee eeee ee eeee eeeee

 fffff ffffffff
)");
    }
}

// For Heal All the hero has 349, which is not greater than 350 - 1; the list stays open and prints
// nothing.
TEST_F(LessonTest, OneGoldShortOfASpellItsKeyDoesNothing) {
    for (const Lesson& c : kLessons) {
        SCOPED_TRACE(c.name);
        hero(c.className, c.price - 1);
        keys({"2", c.key});
        EXPECT_EQ(open(c.business), Ending::KeysUsedUp);
        EXPECT_EQ(game.player.gold, c.price - 1);
        EXPECT_FALSE(game.player.knownSpells.*c.spell);
        EXPECT_TRUE(blankFrom(11));
    }
}

// The flag is set beforehand, and twice the price tells one payment from none or two: Heal All
// takes 350 of 700 and leaves 350.
TEST_F(LessonTest, AKnownSpellIsPaidForAgain) {
    for (const Lesson& c : kLessons) {
        SCOPED_TRACE(c.name);
        hero(c.className, 2 * c.price);
        game.player.knownSpells.*c.spell = true;
        keys({"2", c.key});
        type("\n");
        ASSERT_EQ(open(c.business), Ending::Returned);
        EXPECT_EQ(game.player.gold, c.price);
        EXPECT_TRUE(game.player.knownSpells.*c.spell);
    }
}

TEST_F(LessonTest, OnlyTheListsOwnClassIsTaught) {
    for (Menu business : {holyAltarMenu, mysticCandleMenu}) {
        const char* taught = business == holyAltarMenu ? "Cleric" : "Mage";
        for (const char* className : {"Fighter", "Mage", "Cleric", "Thief"}) {
            // Compares the text; == on two const char* would compare addresses.
            if (std::string(className) == taught) {
                continue;
            }
            SCOPED_TRACE(std::string(className) + " at the " + taught + "'s teacher");
            hero(className, 1000);
            // Opens nothing, though 1000 gold would pay for any one spell: the business's own
            // screen is still on row 1.
            keys({"2"});
            EXPECT_EQ(open(business), Ending::KeysUsedUp);
            EXPECT_EQ(rowText(1), " the business's screen");
            EXPECT_TRUE(blankFrom(kNoneRow + 1));
        }
    }
}

}  // namespace
}  // namespace wyrm
