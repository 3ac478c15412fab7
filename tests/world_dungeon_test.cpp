// Dungeon level one: its screens, the finds, the oak gate and the blocked
// stairs (its map: world_map_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/world_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::kDungeonSeparator;
using testing::WorldFixture;
using L = LocationId;

class DungeonTest : public WorldFixture {
  protected:
    static std::size_t descriptionRows(L id) {
        // Counts the wrapped rows of the first description item alone. As a row index this count
        // points at the first extra line, because itemRowsOf numbers its rows from 0.
        return testing::wrapRows(locationRecord(id).descriptionItems[0]).size();
    }
    int legendRowOf(L id) {
        // With no key queued the room draws itself and stops at its prompt, the cursor one row
        // below the legend. The check is an EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_EQ(enter(id), Ending::KeysUsedUp);
        return console.screen().row() - 1;
    }
    // The rows between the description and the lower separator.
    std::vector<std::string> itemRowsOf(L id) {
        EXPECT_EQ(enter(id), Ending::KeysUsedUp);
        std::vector<std::string> rows;
        // Reading starts at row 3 and stops before the lower separator. Should that separator not
        // be found, row 24 is the last one taken, so the loop ends either way.
        for (int r = 3; r <= 24 && rowText(r) != kDungeonSeparator; ++r) {
            rows.push_back(rowText(r));
        }
        return rows;
    }
};

TEST_F(DungeonTest, TheLitDoorPassageFillsRowThreeExactly) {
    ASSERT_EQ(enter(L::LitDoorPassage), Ending::KeysUsedUp);
    const std::string description =
        " There is light coming from a door to the north. To the west is a small passage.";
    // The text is exactly as wide as the screen. The separator straight below in row 4 shows that
    // filling the last column did not add an empty row.
    ASSERT_EQ(description.size(), 80U);
    EXPECT_EQ(rowText(3), description);
    EXPECT_EQ(fgAt(3, 80), 10);
    EXPECT_EQ(rowText(4), kDungeonSeparator);
}

TEST_F(DungeonTest, ThePrisonCellSpeaksToClassAndWisdom) {
    const std::string cleric =
        " This area feels evil. But you can't make out where its coming from.";
    const std::string mage = " You feel a great sense of evil from the south.";
    const std::string past = " This place was once used as a prison cell.";
    const std::string view = " To the north is a doorway. To the east is a passage.";
    struct Case {
        const char* className;
        float wisdom;
        std::vector<std::string> rows;
    };
    // Wisdom 12 and 13 lie on the two sides of the limit for the line about the past. The class
    // line does not depend on it and comes first: a Cleric of 13 sees view, cleric, past, while a
    // Fighter of 13 sees view, past.
    for (const Case& c : {Case{"Cleric", 13, {view, cleric, past}},
                          Case{"Cleric", 12, {view, cleric}}, Case{"Mage", 12, {view, mage}},
                          Case{"Mage", 13, {view, mage, past}}, Case{"Fighter", 13, {view, past}},
                          Case{"Thief", 12, {view}}, Case{"Fighter", 18, {view, past}}}) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.wisdom));
        hero(c.className, 10, 10, c.wisdom, 10);
        EXPECT_EQ(itemRowsOf(L::PrisonCell), c.rows);
    }
}

TEST_F(DungeonTest, LinesWithoutEffectsShowOnEveryDrawingForTheirHeroes) {
    struct Case {
        L room;
        const char* className;
        const char* start;  // the extra line begins so; empty: no extra line
    };
    for (const Case& c : {Case{L::DemonSymbolRoom, "Mage", " Its the sign of the greater demon."},
                          Case{L::DemonSymbolRoom, "Cleric", ""},
                          Case{L::LargeCavern, "Thief", " You notice a small river stream"},
                          Case{L::LargeCavern, "Fighter", ""},
                          Case{L::WishingWellJunction, "Thief",
                               " Your thief's sense tells you this is not a true wishing well."},
                          Case{L::WishingWellJunction, "Mage", ""}}) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(static_cast<int>(c.room)));
        // Every ability is 18, so a line that stays away is held back by the hero's class and not
        // by a low score.
        hero(c.className, 18, 18, 18, 18);
        const std::size_t plain = descriptionRows(c.room);
        // A find made once would be gone from the second drawing on; three drawings in a row tell
        // a standing line from such a find. The gold and experience checks below show that the
        // line pays nothing.
        for (int drawing = 0; drawing < 3; ++drawing) {
            const std::vector<std::string> rows = itemRowsOf(c.room);
            if (*c.start == '\0') {
                EXPECT_EQ(rows.size(), plain);
            } else {
                ASSERT_GT(rows.size(), plain);
                EXPECT_EQ(rows[plain].substr(0, std::string(c.start).size()), c.start);
            }
        }
        EXPECT_EQ(game.player.gold, 0);
        EXPECT_EQ(game.player.experience, 0);
    }
}

TEST_F(DungeonTest, EachThiefFindIsMadeOnceOnly) {
    struct Case {
        L room;
        float dexterity;
        const char* start;
        float gold;
        float experience;
        bool EventFlags::*flag;
    };
    // The member pointer lets each case name the flag its find must set. The hallway case uses
    // dexterity 16, the lowest that will do; the other two succeed with 3.
    for (const Case& c :
         {Case{L::RoyalHallway, 16, " Underneath the carpet you find a bag", 10, 0,
               &EventFlags::foundHallwayBag},
          Case{L::GarbageDump, 3, " Searching thru the garbage you find 6 gold pieces!", 6, 0,
               &EventFlags::foundGarbageGold},
          Case{L::GoblinHideout, 3, " On the table you find a lock gadget.", 0, 24,
               &EventFlags::foundLockGadget}}) {
        SCOPED_TRACE(c.start);
        // One game serves all the cases, so flags and purse are set afresh. Starting from 100 and
        // 50 shows that a find adds to what is there: the gadget leaves 100 gold and 74
        // experience.
        game.flags = {};
        game.player.gold = 100;
        game.player.experience = 50;
        hero("Thief", 10, 10, 10, c.dexterity);
        const std::size_t plain = descriptionRows(c.room);
        std::vector<std::string> rows = itemRowsOf(c.room);
        ASSERT_GT(rows.size(), plain);
        EXPECT_EQ(rows[plain].substr(0, std::string(c.start).size()), c.start);
        EXPECT_TRUE(game.flags.*c.flag);
        EXPECT_EQ(game.player.gold, 100 + c.gold);
        EXPECT_EQ(game.player.experience, 50 + c.experience);
        for (const std::vector<std::string>& redraw :
             {std::vector<std::string>{"L"}, {"I", " "}, {"H", "\r"}}) {
            for (const std::string& keyText : redraw) {
                keys({keyText});
            }
            // The room is drawn before it reads its key, and itemRowsOf draws it once more, so the
            // three passes make six further drawings. A hallway bag paid each time would bring the
            // gold to 170 instead of 110.
            ASSERT_EQ(enter(c.room), Ending::Returned);
            EXPECT_EQ(terminal.keysLeft(), 0U) << "the information screens took their keys";
            EXPECT_EQ(itemRowsOf(c.room).size(), plain);
        }
        EXPECT_EQ(game.player.gold, 100 + c.gold);
        EXPECT_EQ(game.player.experience, 50 + c.experience);
    }
}

TEST_F(DungeonTest, TheHallwayBagNeedsAThiefOfDexteritySixteen) {
    // The Thief is one point short of 16. The other two have dexterity to spare but the wrong
    // class, so both conditions are tested apart.
    for (const auto& [className, dexterity] :
         {std::pair{"Thief", 15.0F}, std::pair{"Fighter", 18.0F}, std::pair{"Mage", 18.0F}}) {
        SCOPED_TRACE(className);
        hero(className, 10, 10, 10, dexterity);
        EXPECT_EQ(itemRowsOf(L::RoyalHallway).size(), descriptionRows(L::RoyalHallway));
        EXPECT_FALSE(game.flags.foundHallwayBag);
        EXPECT_EQ(game.player.gold, 0);
    }
}

TEST_F(DungeonTest, TheClericsBookPaysTwelveOnEveryDrawing) {
    // The second number is intelligence: 17 is enough for the book, and the 16 tried at the end is
    // not.
    hero("Cleric", 10, 17, 10, 10);
    const std::size_t plain = descriptionRows(L::GarbageDump);
    const std::vector<std::string> first = itemRowsOf(L::GarbageDump);
    // The book's line wraps onto two rows, hence two more than the plain description.
    ASSERT_EQ(first.size(), plain + 2);
    EXPECT_EQ(first[plain].substr(0, 24), " You see a book in the g");
    EXPECT_EQ(game.player.experience, 12);
    for (int look = 0; look < 5; ++look) {
        keys({"l"});
        ASSERT_EQ(enter(L::GarbageDump), Ending::Returned);
    }
    EXPECT_EQ(game.player.experience, 72) << "the first drawing and five more";
    keys({"I", " "});
    ASSERT_EQ(enter(L::GarbageDump), Ending::Returned);
    EXPECT_EQ(game.player.experience, 84);
    keys({"H"});
    type("\n");
    ASSERT_EQ(enter(L::GarbageDump), Ending::Returned);
    EXPECT_EQ(game.player.experience, 96);
    EXPECT_EQ(game.player.gold, 0) << "the garbage gold is the Thief's";

    hero("Cleric", 10, 16, 10, 10);
    game.player.experience = 0;
    EXPECT_EQ(itemRowsOf(L::GarbageDump).size(), plain);
    EXPECT_EQ(game.player.experience, 0);
}

TEST_F(DungeonTest, TheOakGateOpensForAThiefOrTheStrong) {
    struct Case {
        const char* className;
        float strength;
        const char* message;
        L next;
    };
    // Strength 14 fails and 15 forces the gate. The Thief of strength 18 still picks the lock,
    // which shows that class is asked before strength; the one of strength 3 gets through as well.
    for (const Case& c :
         {Case{"Thief", 3,
               " Because your a thief, your lock picking skills come in handy as you pick open",
               L::SecondLevelStairs},
          Case{"Thief", 18, " Because your a thief", L::SecondLevelStairs},
          Case{"Fighter", 14, " Your too weak to open the locked gate to the east.",
               L::CrystalRoom},
          Case{"Cleric", 15, " Using your upper strength you force the locked gate open.",
               L::SecondLevelStairs}}) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.strength));
        hero(c.className, c.strength, 10, 10, 10);
        // The gate writes below the crystal room's screen, so the row is measured there first, for
        // the same hero.
        const int legendRow = legendRowOf(L::CrystalRoom);
        keys({"e"});
        ASSERT_EQ(enter(L::CrystalRoom), Ending::Returned);
        ASSERT_EQ(next, L::OakGate);
        // Without a key the gate stops at the pause after its message, which leaves the text to be
        // read. The same location is then run a second time with Enter to learn where it leads.
        ASSERT_EQ(enter(L::OakGate), Ending::KeysUsedUp);
        EXPECT_EQ(rowText(1), std::string(27, ' ') + "* Dizez Izav Dungeon *") << "not cleared";
        EXPECT_EQ(rowText(legendRow + 1), "");
        EXPECT_EQ(rowText(legendRow + 2).substr(0, std::string(c.message).size()), c.message);
        EXPECT_EQ(fgAt(legendRow + 2, 2), 10);
        type("\n");
        const std::size_t diceBefore = dice.valuesLeft();
        // runLocation is called directly because enter() may queue an encounter roll of its own,
        // which would blur the count of dice taken before and after.
        ASSERT_EQ(run([&] { next = runLocation(game, L::OakGate); }), Ending::Returned);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(dice.valuesLeft(), diceBefore) << "the gate itself rolls nothing";
    }
}

TEST_F(DungeonTest, WestFromTheSecondLevelStairsGoesStraightToTheCrystalRoom) {
    hero("Fighter", 3, 10, 10, 10);  // too weak to come the other way
    keys({"W"});
    ASSERT_EQ(enter(L::SecondLevelStairs), Ending::Returned);
    EXPECT_EQ(next, L::CrystalRoom);
    // W was the one key queued. A gate message on the way would have waited for another and ended
    // the run with KeysUsedUp.
    EXPECT_EQ(terminal.keysLeft(), 0U);
}

TEST_F(DungeonTest, TheSecondLevelIsBlocked) {
    const int legendRow = legendRowOf(L::SecondLevelStairs);
    keys({"d"});
    ASSERT_EQ(enter(L::SecondLevelStairs), Ending::Returned);
    ASSERT_EQ(next, L::SecondLevelBlocked);
    ASSERT_EQ(enter(L::SecondLevelBlocked), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(legendRow + 2).substr(0, 21), " You reach the 2nd le");
    EXPECT_EQ(fgAt(legendRow + 2, 2), 10);
    type("\n");
    // The first run stopped at the message's pause; this one has Enter to pass it and leads back
    // to the stairs.
    ASSERT_EQ(enter(L::SecondLevelBlocked), Ending::Returned);
    EXPECT_EQ(next, L::SecondLevelStairs);
}

// A room with its fight, through the engine and the real encounter check:
// the monster is announced below whatever was showing, and once the fight
// is over the room draws its own screen.
class RoomFightTest : public DungeonTest {
  protected:
    static constexpr int kGaintBat = 2;  // 8 hit points: one hit of 20 kills it

    RoomFightTest() {
        // SetUp runs after this constructor and sets name, class and abilities only, so the weapon
        // and hit points given here stay.
        game.player.weaponDamage = 20;
        game.player.hitPoints = game.player.maxHitPoints = 30;
    }

    // The screen the room shows when no monster comes.
    std::string quietScreenOf(L id) {
        // enter() queues the face that starts no fight, so this is the plain screen to compare a
        // screen after a fight with.
        EXPECT_EQ(enter(id), Ending::KeysUsedUp);
        return dump();
    }

    Ending arrive(L id) {
        // Unlike enter(), this queues no encounter roll. The test must supply the rolls first: 1
        // starts an encounter and the next picks the monster.
        return run([&] { next = runLocation(game, id); });
    }
};

TEST_F(RoomFightTest, TheMonsterIsAnnouncedBelowTheScreenThatWasShowing) {
    const std::string announcement = " There is a Gaint Bat here. The Gaint Bat attacks!";
    // Walking east from the foot of the stairs: below the room left.
    const int legendRow = legendRowOf(L::StairsBottom);
    // Row 3 of the room being left is kept. Finding it unchanged after the arrival shows that the
    // announcement did not clear the screen.
    const std::string left = rowText(3);
    rolls({1, kGaintBat});
    ASSERT_EQ(arrive(L::GreenLightJunction), Ending::KeysUsedUp) << "at the announcement's pause";
    EXPECT_EQ(rowText(3), left);
    EXPECT_EQ(rowText(legendRow + 2), announcement);
    EXPECT_EQ(fgAt(legendRow + 2, 2), 11);
    // After H in a room: below the help screen.
    keys({"h"});
    type("\n");
    // H shows the help and the location names itself as the next one, so the help screen is still
    // up when the room is entered again and its encounter check comes.
    ASSERT_EQ(enter(L::StairsBottom), Ending::Returned);
    ASSERT_EQ(next, L::StairsBottom);
    rolls({1, kGaintBat});
    ASSERT_EQ(arrive(L::StairsBottom), Ending::KeysUsedUp) << "at the announcement's pause";
    EXPECT_NE(dump().find("Q - Quit Game"), std::string::npos) << dump();
    EXPECT_NE(dump().find(announcement), std::string::npos) << dump();
}

TEST_F(RoomFightTest, AfterAWonFightOrAFlightTheRoomDrawsItsOwnScreen) {
    const std::string quiet = quietScreenOf(L::GreenLightJunction);
    struct Case {
        const char* name;
        std::initializer_list<int> fightRolls;
        const char* key;
    };
    for (const Case& c : {Case{"won", {4, 10, 5}, "a"}, Case{"fled", {2}, "f"}}) {
        SCOPED_TRACE(c.name);
        // Another room's screen is put up first. Without it the final comparison could not show
        // that the room replaces what was there.
        ASSERT_EQ(enter(L::StairsBottom), Ending::KeysUsedUp);
        // Rolls are taken in the order queued, so the encounter's two come before those of the
        // fight. The keys follow the same rule: announcement, choice, last message.
        rolls({1, kGaintBat});
        rolls(c.fightRolls);
        type("\n");  // the announcement's pause
        keys({c.key});
        type("\n");  // the pause after the fight's last message
        ASSERT_EQ(arrive(L::GreenLightJunction), Ending::KeysUsedUp);
        // None left over means the fight took exactly the rolls listed, and that drawing the room
        // afterwards made no second encounter check.
        EXPECT_EQ(dice.valuesLeft(), 0U);
        EXPECT_EQ(dump(), quiet);
    }
}

}  // namespace
}  // namespace wyrm
