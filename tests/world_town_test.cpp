// The town: the gate, the mayor, the businesses and the construction notice
// on the way down (its map: world_map_test.cpp; its screens are golden).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/world_fixture.hpp"
#include "world/town_table.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::kDungeonSeparator;
using testing::WorldFixture;
using L = LocationId;

// Gives the town tests a common way to find where a location's screen ends. Each test first draws
// the location with no keys queued to learn its legend row, then queues keys, enters again and
// checks the rows by their offset from that legend. Since enter runs until the location returns,
// the game ends or the keys run out, a test stops at a prompt by leaving its answer out of the
// queue.
class TownTest : public WorldFixture {
  protected:
    // Draws the location and gives the row of its legend.
    int legendRowOf(L id) {
        // With nothing queued, the location draws itself and stops at its first wait for a key.
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_EQ(enter(id), Ending::KeysUsedUp);
        // The cursor waits on the row just below the legend, so a cursor on row 9 gives 8.
        return console.screen().row() - 1;
    }
};

// Leaving the square must keep its screen, because the gate prints below the old legend instead of
// clearing.
TEST_F(TownTest, TheGateMessagePrintsBelowTheSquareAndLeadsBack) {
    const int legendRow = legendRowOf(L::TownSquare);
    keys({"s"});
    ASSERT_EQ(enter(L::TownSquare), Ending::Returned);
    ASSERT_EQ(next, L::TownGate);
    ASSERT_EQ(rowText(legendRow), " (N,S,E,W,I,L,H-help)");
    ASSERT_EQ(enter(L::TownGate), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), std::string(29, ' ') + " * Town Square *") << "not cleared";
    // The rows after [foreground] hold one hex colour digit for each visible character, so "Press
    // [ENTER]." becomes "fffff ffffffff".
    EXPECT_SCREEN_ROWS(console.screen(), legendRow + 1, R"(

 You try to crawl through the gate, but it is too small. There is no way out
 from here, but maybe the town's Dungeon has one.

 Press [ENTER].
[foreground]

 222 222 22 22222 2222222 222 22222 222 22 22 222 222222 22222 22 22 222 222
 2222 22222 222 22222 222 222222 2222222 222 2222

 fffff ffffffff
)");
    // The previous entry ran out of keys at the pause; this one gets the Enter that ends it.
    type("\n");
    ASSERT_EQ(enter(L::TownGate), Ending::Returned);
    EXPECT_EQ(next, L::TownSquare);
}

TEST_F(TownTest, TheMayorRefusesBelow2000Experience) {
    // One point below the limit, so together with the test at 2000 this pins the exact boundary.
    game.player.experience = 1999;
    game.player.level = 1;
    const int legendRow = legendRowOf(L::NorthSquare);
    keys({"t"});
    ASSERT_EQ(enter(L::NorthSquare), Ending::KeysUsedUp);
    ASSERT_EQ(rowText(legendRow), " (N,S,E,W,I,L,T,H-help)");
    EXPECT_SCREEN_ROWS(console.screen(), legendRow + 1, R"(

 You talk to Brannoc about advancement to the next level, he replys.......
 .... sorry, but your history in the Dungeon shows that you need more experience
 points before I can grant you the next level.

 Press [ENTER].
[foreground]

 999 9999 99 9999999 99999 99999999999 99 999 9999 999999 99 9999999999999
 9999 999999 999 9999 9999999 99 999 9999999 99999 9999 999 9999 9999 9999999999
 999999 999999 9 999 99999 999 999 9999 999999

 fffff ffffffff
)");
    // Entering again starts from the top of the location, so T has to be pressed again before the
    // pause can be answered.
    keys({"t"});
    type("\n");
    ASSERT_EQ(enter(L::NorthSquare), Ending::Returned);
    EXPECT_EQ(next, L::NorthSquare);
    EXPECT_EQ(game.player.experience, 1999);
    EXPECT_EQ(game.player.level, 1);
}

TEST_F(TownTest, TheMayorEndsTheGameFrom2000Experience) {
    game.player.experience = 2000;
    game.player.level = 1;
    const int legendRow = legendRowOf(L::NorthSquare);
    // The first key opens the ending and the others are tried at its pause. Running out of keys
    // there shows that none of them ended it.
    keys({"T", key::kEnter, "q", "Q", "x", key::scan(72)});
    ASSERT_EQ(enter(L::NorthSquare), Ending::KeysUsedUp) << "only the space bar goes on";
    EXPECT_EQ(rowText(1), std::string(29, ' ') + " * North Square *");
    EXPECT_EQ(rowText(legendRow + 2).substr(0, 25), " You talk to Brannoc abou");
    // The line about Brannoc is at legendRow + 2, so the ending's paragraphs start one row lower.
    int row = legendRow + 3;
    for (const std::string_view paragraph : kMayorEnding) {
        EXPECT_EQ(rowText(row), testing::wrapRows(paragraph)[0].substr(0, rowText(row).size()));
        EXPECT_EQ(fgAt(row, 2), 9);
        // A paragraph takes as many rows as it wraps to: one of three rows starting at row 12 puts
        // the next at row 15.
        row += static_cast<int>(testing::wrapRows(paragraph).size());
    }
    EXPECT_EQ(rowText(row), "");
    EXPECT_EQ(rowText(row + 1), " Press [SPACE].");
    EXPECT_EQ(fgAt(row + 1, 2), 14);
    EXPECT_GOLDEN(console.screen(), "mayor_ending");
    EXPECT_EQ(game.player.experience, 2000);
    EXPECT_EQ(game.player.level, 1);
    keys({"T", " "});
    EXPECT_EQ(enter(L::NorthSquare), Ending::GameEnded);
    EXPECT_EQ(rowText(2), " Thank You for playing Veltrane's Wyrmdelve Game!!!");
}

TEST_F(TownTest, BAtEachBusinessOpensItsMenuAndZeroLeadsBackToIt) {
    for (const L business : {L::ArmorShop, L::WeaponShop, L::HolyAltar, L::MysticCandle}) {
        SCOPED_TRACE(static_cast<int>(business));
        const int legendRow = legendRowOf(business);
        // B opens the menu and 0 leaves it. The business names itself as the next location.
        keys({"b", "0"});
        ASSERT_EQ(enter(business), Ending::Returned);
        EXPECT_EQ(next, business);
        EXPECT_EQ(rowText(legendRow + 2),
                  " Please enter the number of the item you wish to purschase.");
        EXPECT_EQ(rowText(legendRow + 3), " Press 0 to for none.");
    }
}

TEST_F(TownTest, EveryBusinessMessageAndItsPauseKeepTheTitleOnTheScreen) {
    struct Case {
        L business;
        const char* className;
        const char* key;
        const char* typed;  // a line typed before the pause, if the business asks for one
    };
    // Every message a business prints below its own screen.
    const Case cases[] = {
        {L::ArmorShop, "Fighter", "1", ""},   {L::ArmorShop, "Fighter", "4", ""},
        {L::WeaponShop, "Fighter", "1", ""},  {L::WeaponShop, "Fighter", "5", ""},
        {L::WeaponShop, "Mage", "4", ""},     {L::WeaponShop, "Cleric", "5", ""},
        {L::HolyAltar, "Fighter", "1", ""},   {L::HolyAltar, "Fighter", "4", ""},
        {L::HolyAltar, "Fighter", "3", "10"}, {L::MysticCandle, "Mage", "1", ""},
        {L::MysticCandle, "Thief", "1", ""},  {L::MysticCandle, "Mage", "3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " pressing " + c.key + " at " +
                     std::to_string(static_cast<int>(c.business)));
        hero(c.className, 10, 10, 10, 10);
        // Set anew for each case, so no case depends on what an earlier one left. The hero lacks
        // 10 hit points, the same number that the altar case types.
        game.player.gold = 5000;
        game.player.hitPoints = 5;
        game.player.maxHitPoints = 15;
        // Called only to draw the business, so that its title can be read before the message is
        // printed.
        legendRowOf(c.business);
        const std::string title = rowText(1);
        keys({"b", c.key});
        // A case that asks for no line must not get one, since its Enter would answer the pause
        // and the entry would return.
        if (*c.typed != '\0') {
            type(std::string(c.typed) + "\n");
        }
        ASSERT_EQ(enter(c.business), Ending::KeysUsedUp) << "the business waits at its pause";
        const int row = console.screen().row();
        EXPECT_EQ(rowText(row), " Press [ENTER].") << "waiting at the pause";
        // The title is still in row 1, so the message and its pause neither cleared the screen nor
        // scrolled it away.
        EXPECT_EQ(rowText(1), title);
        EXPECT_EQ(terminal.keysLeft(), 0U);
    }
}

TEST_F(TownTest, TheConstructionNoticeShowsOnEveryEntryAndRedrawOfTheStairwell) {
    // Needs an empty key queue, so that the entry stops at the notice. A failing ASSERT in here
    // leaves only the lambda, and the test carries on.
    const auto expectNotice = [&] {
        ASSERT_EQ(enter(L::Stairwell), Ending::KeysUsedUp);
        EXPECT_EQ(rowText(1).substr(0, 46), " This Dungeon is currently under construction.");
        EXPECT_EQ(fgAt(1, 2), 13);
        EXPECT_EQ(rowText(3), "");
        EXPECT_EQ(rowText(4), " Press [ENTER].");
        EXPECT_EQ(fgAt(4, 2), 15);
    };
    // Arriving from the Dungeon Entrance.
    keys({"N"});
    ASSERT_EQ(enter(L::DungeonEntrance), Ending::Returned);
    ASSERT_EQ(next, L::Stairwell);
    expectNotice();
    // After Enter the Stairwell itself, which never rolls for a fight.
    for (const std::vector<std::string>& redraw :
         {std::vector<std::string>{"L"}, {"I", " "}, {"H", "\r"}}) {
        SCOPED_TRACE(redraw[0]);
        // Each entry shows the notice first, so an Enter has to get past it before the redraw key
        // can reach the stairwell's own prompt.
        type("\n");
        for (const std::string& keyText : redraw) {
            keys({keyText});
        }
        ASSERT_EQ(enter(L::Stairwell), Ending::Returned);
        // The redraw comes back as a new entry to the same location, which is why the notice shows
        // again.
        ASSERT_EQ(next, L::Stairwell);
        EXPECT_EQ(terminal.keysLeft(), 0U) << "the information screens took their keys";
        expectNotice();
    }
    // This time no key follows the Enter, so the entry stops at the stairwell's own screen, with
    // the dungeon title in row 1 where the notice was.
    type("\n");
    ASSERT_EQ(enter(L::Stairwell), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), std::string(27, ' ') + "* Dizez Izav Dungeon *");
    EXPECT_EQ(fgAt(1, 28), 9);
    EXPECT_EQ(rowText(2), kDungeonSeparator);
    EXPECT_EQ(fgAt(3, 2), 10);
    EXPECT_EQ(rowText(8), " (S,D,I,L,H-help)");
    EXPECT_EQ(fgAt(8, 2), 6);
    // Covers all the entries above, the arrival and the redraws alike.
    EXPECT_EQ(dice.reseeds(), 0);
}

}  // namespace
}  // namespace wyrm
