// The maps of the town and the dungeon as the player knows them: where each
// key leads, and every place's title and legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/world_fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::kDungeonSeparator;
using testing::kTownSeparator;
using testing::WorldFixture;
using L = LocationId;

// One keyed move on a map. The key is kept as a capital letter, because the exit test derives the
// small letter from it by arithmetic that only works for 'A' to 'Z'.
struct Exit {
    L from;
    char key;
    L to;
};

// The town's map as the player knows it.
const std::vector<Exit> kTownExits = {
    {L::TownSquare, 'N', L::NorthSquare},      {L::TownSquare, 'S', L::TownGate},
    {L::TownSquare, 'E', L::WeaponShop},       {L::TownSquare, 'W', L::ArmorShop},
    {L::NorthSquare, 'N', L::DungeonEntrance}, {L::NorthSquare, 'S', L::TownSquare},
    {L::NorthSquare, 'E', L::MysticCandle},    {L::NorthSquare, 'W', L::HolyAltar},
    {L::ArmorShop, 'N', L::HolyAltar},         {L::ArmorShop, 'E', L::TownSquare},
    {L::WeaponShop, 'N', L::MysticCandle},     {L::WeaponShop, 'W', L::TownSquare},
    {L::HolyAltar, 'S', L::ArmorShop},         {L::HolyAltar, 'E', L::NorthSquare},
    {L::MysticCandle, 'S', L::WeaponShop},     {L::MysticCandle, 'W', L::NorthSquare},
    {L::DungeonEntrance, 'N', L::Stairwell},   {L::DungeonEntrance, 'S', L::NorthSquare},
    {L::Stairwell, 'S', L::DungeonEntrance},   {L::Stairwell, 'D', L::StairsBottom},
};

struct Room {
    L id;
    const char* legend;
    // Filled by position as north, south, east, west, whatever order the legend lists its letters
    // in. The legend is a separate string, so a changed exit needs both edited.
    L n, s, e, w;  // the room itself where there is no exit
    // A fifth exit beyond the compass points, such as 'U' at StairsBottom. With '\0' there is
    // none, and exitsOf never reads the default in `other`.
    char otherKey = '\0';
    L other = L::StairsBottom;
};

// The map of level one as the player knows it.
const std::vector<Room> kRooms = {
    {L::StairsBottom, " (W,S,E,U,I,L,H-help)", L::StairsBottom, L::LitDoorPassage,
     L::GreenLightJunction, L::StatueDoorJunction, 'U', L::Stairwell},
    {L::LitDoorPassage, " (N,W,I,L,H-help)", L::StairsBottom, L::LitDoorPassage, L::LitDoorPassage,
     L::DarkTableRoom},
    {L::StatueDoorJunction, " (N,W,E,I,L,H-help)", L::DarkHallway, L::StatueDoorJunction,
     L::StairsBottom, L::DemonSymbolRoom},
    {L::GreenLightJunction, " (S,W,E,I,L,H-help)", L::GreenLightJunction, L::SmallDoorPassage,
     L::FountainRoom, L::StairsBottom},
    {L::SmallDoorPassage, " (N,E,I,L,H-help)", L::GreenLightJunction, L::SmallDoorPassage,
     L::EerieGreenPassage, L::SmallDoorPassage},
    {L::EerieGreenPassage, " (N,W,I,L,H-help)", L::FountainRoom, L::EerieGreenPassage,
     L::EerieGreenPassage, L::SmallDoorPassage},
    {L::FountainRoom, " (N,W,S,I,L,H-help)", L::GreenDoorway, L::EerieGreenPassage, L::FountainRoom,
     L::GreenLightJunction},
    {L::GreenDoorway, " (W,S,I,L,H-help)", L::GreenDoorway, L::FountainRoom, L::GreenDoorway,
     L::WhiteLightPassage},
    {L::WhiteLightPassage, " (N,E,I,L,H-help)", L::CrystalRoom, L::WhiteLightPassage,
     L::GreenDoorway, L::WhiteLightPassage},
    {L::DarkTableRoom, " (W,E,I,L,H-help)", L::DarkTableRoom, L::DarkTableRoom, L::LitDoorPassage,
     L::WaitingRoom},
    {L::WaitingRoom, " (N,E,I,L,H-help)", L::DemonSymbolRoom, L::WaitingRoom, L::DarkTableRoom,
     L::WaitingRoom},
    {L::DemonSymbolRoom, " (S,E,I,L,H-help)", L::DemonSymbolRoom, L::WaitingRoom,
     L::StatueDoorJunction, L::DemonSymbolRoom},
    {L::DarkHallway, " (S,W,I,L,H-help)", L::DarkHallway, L::StatueDoorJunction, L::DarkHallway,
     L::PrisonCell},
    {L::PrisonCell, " (N,E,I,L,H-help)", L::RoyalHallway, L::PrisonCell, L::DarkHallway,
     L::PrisonCell},
    {L::RoyalHallway, " (N,S,I,L,H-help)", L::CornerPassage, L::PrisonCell, L::RoyalHallway,
     L::RoyalHallway},
    {L::CornerPassage, " (E,S,I,L,H-help)", L::CornerPassage, L::RoyalHallway, L::SmallCavern,
     L::CornerPassage},
    {L::SmallCavern, " (W,S,I,L,H-help)", L::SmallCavern, L::LargeCavern, L::SmallCavern,
     L::CornerPassage},
    {L::LargeCavern, " (N,E,I,L,H-help)", L::SmallCavern, L::LargeCavern, L::WishingWellJunction,
     L::LargeCavern},
    {L::WishingWellJunction, " (N,E,W,S,I,L,H-help)", L::ArchwayPassage, L::GarbageDump,
     L::CrystalRoom, L::LargeCavern},
    {L::GarbageDump, " (N,I,L,H-help)", L::WishingWellJunction, L::GarbageDump, L::GarbageDump,
     L::GarbageDump},
    {L::ArchwayPassage, " (S,E,I,L,H-help)", L::ArchwayPassage, L::WishingWellJunction,
     L::WoodenDoorPassage, L::ArchwayPassage},
    {L::CrystalRoom, " (N,W,S,E,I,L,H-help)", L::WoodenDoorPassage, L::WhiteLightPassage,
     L::OakGate, L::WishingWellJunction},
    {L::WoodenDoorPassage, " (W,S,E,I,L,H-help)", L::WoodenDoorPassage, L::CrystalRoom,
     L::GoblinHideout, L::ArchwayPassage},
    {L::GoblinHideout, " (W,I,L,H-help)", L::GoblinHideout, L::GoblinHideout, L::GoblinHideout,
     L::WoodenDoorPassage},
    {L::SecondLevelStairs, " (W,D,I,L,H-help)", L::SecondLevelStairs, L::SecondLevelStairs,
     L::SecondLevelStairs, L::CrystalRoom, 'D', L::SecondLevelBlocked},
};

// Turns a room's row into the same Exit form the town table uses, so one test can walk both maps.
// LitDoorPassage, whose south and east are itself, yields just N to StairsBottom and W to
// DarkTableRoom.
std::vector<Exit> exitsOf(const Room& room) {
    std::vector<Exit> exits;
    for (const Exit& exit : {Exit{room.id, 'N', room.n}, Exit{room.id, 'S', room.s},
                             Exit{room.id, 'E', room.e}, Exit{room.id, 'W', room.w}}) {
        // The room's own id stands for "no exit", so a compass exit that really led back to its
        // own room could not be written in this table: it would be dropped here and go untested.
        if (exit.to != room.id) {
            exits.push_back(exit);
        }
    }
    // StairsBottom has no north exit, so it gets S, E and W from the loop and U from here, four in
    // all.
    if (room.otherKey != '\0') {
        exits.push_back({room.id, room.otherKey, room.other});
    }
    return exits;
}

// What every place of a map shows: its title (one for the whole dungeon)
// and its legend, in the map's colours.
struct Place {
    L id;
    std::string title;
    const char* legend;
};

// Filled by position in maps(). The three colours are plain ints, so swapping two of them there
// would still compile and only show up as failed colour checks.
struct Map {
    const char* name;
    std::vector<Exit> exits;
    std::vector<Place> places;
    int titleColor;
    // A reference, so it must be bound to a string that outlives every copy of the Map. Both maps
    // use the namespace-scope separators from the fixture header; a temporary string would be left
    // dangling.
    const std::string& separator;
    int separatorColor;
    int legendColor;
    bool separatorAboveTheLegend;  // the room's lower separator, then a blank row
};

// Builds both maps anew on each call. The Stairwell appears among the exits but not among the
// places: its notice waits for Enter first, and the title test queues no keys.
std::vector<Map> maps() {
    // Each town title adds a blank of its own before the star, so the star lands in column 31,
    // while the dungeon's 27 blanks put its star in column 28.
    const std::string town(29, ' ');
    Map townMap{"town",
                kTownExits,
                {{L::TownSquare, town + " * Town Square *", " (N,S,E,W,I,L,H-help)"},
                 {L::NorthSquare, town + " * North Square *", " (N,S,E,W,I,L,T,H-help)"},
                 {L::ArmorShop, town + " * Armor Shop *", " (N,E,I,L,B,H-help)"},
                 {L::WeaponShop, town + " * Weapon Shop *", " (N,W,I,L,B,H-help)"},
                 {L::HolyAltar, town + " * Holy Altar *", " (S,E,I,L,B,H-help)"},
                 {L::MysticCandle, town + " * Mystic Candle *", " (S,W,I,L,B,H-help)"},
                 {L::DungeonEntrance, town + " * City Dungeon *", " (N,S,I,L,H-help)"}},
                10,
                kTownSeparator,
                5,
                2,
                false};
    // Exits and places start empty and are filled from kRooms below, so a room added to that table
    // is covered by both tests.
    Map dungeonMap{"dungeon", {}, {}, 9, kDungeonSeparator, 14, 6, true};
    for (const Room& room : kRooms) {
        // Held in a local because begin() and end() must come from the same vector; two calls to
        // exitsOf would give iterators into different ones.
        const std::vector<Exit> exits = exitsOf(room);
        dungeonMap.exits.insert(dungeonMap.exits.end(), exits.begin(), exits.end());
        dungeonMap.places.push_back(
            {room.id, std::string(27, ' ') + "* Dizez Izav Dungeon *", room.legend});
    }
    return {townMap, dungeonMap};
}

// Each test gets a fresh fixture, but the loops inside a test share one game, console and terminal
// from place to place.
class MapTest : public WorldFixture {};

TEST_F(MapTest, EveryExitLeadsWhereTheMapSaysInEitherCase) {
    for (const Map& map : maps()) {
        for (const Exit& exit : map.exits) {
            // For 'N' the sum gives 78 - 65 + 97 = 110, which is 'n'. The cast is needed because
            // the sum is an int, and a braced list of a char and an int has no single element type
            // to deduce.
            for (const char key : {exit.key, static_cast<char>(exit.key - 'A' + 'a')}) {
                SCOPED_TRACE(std::string(map.name) + ": " + key + " from " +
                             std::to_string(static_cast<int>(exit.from)));
                if (exit.from == L::Stairwell) {
                    type("\n");  // the construction notice comes first
                }
                keys({std::string(1, key)});
                // Stops the test on failure, since `next` is set only when the location returns
                // and would otherwise still hold the result of an earlier exit.
                ASSERT_EQ(enter(exit.from), Ending::Returned);
                // Compares only the id handed back; the destination is not entered. That lets
                // exits to TownGate, OakGate and SecondLevelBlocked be checked although they have
                // no entry among the places.
                EXPECT_EQ(next, exit.to);
            }
        }
    }
}

TEST_F(MapTest, EveryPlaceHasItsTitleAndLegendInTheMapsColors) {
    for (const Map& map : maps()) {
        for (const Place& place : map.places) {
            SCOPED_TRACE(std::string(map.name) + ": " + place.legend);
            // With no key queued, the location draws itself and the run ends as it waits for a
            // command, leaving the finished screen to inspect.
            ASSERT_EQ(enter(place.id), Ending::KeysUsedUp);
            // The cursor waits on the row just under the legend, so the rows near the bottom are
            // counted up from it, whatever the length of the description.
            const int legendRow = console.screen().row() - 1;
            // The string index counts from 0 and screen columns from 1. The colour has to be read
            // at the first visible character: index 30 gives column 31 in town.
            const int titleColumn = static_cast<int>(place.title.find_first_not_of(' ')) + 1;
            EXPECT_EQ(rowText(1), place.title);
            EXPECT_EQ(fgAt(1, titleColumn), map.titleColor);
            EXPECT_EQ(rowText(2), map.separator);
            EXPECT_EQ(fgAt(2, 1), map.separatorColor);
            EXPECT_EQ(rowText(legendRow), place.legend);
            // Every legend starts with a blank, so column 2 holds its opening bracket.
            EXPECT_EQ(fgAt(legendRow, 2), map.legendColor);
            EXPECT_EQ(rowText(legendRow - 1), " What would you like to do?");
            if (map.separatorAboveTheLegend) {
                // Counting up from the legend: the prompt is one row above, the blank row two, the
                // separator three.
                EXPECT_EQ(rowText(legendRow - 3), map.separator);
            }
            // The console is carried over from the previous place, so this also catches rows left
            // behind by a longer screen.
            for (int row = legendRow + 1; row <= kRows; ++row) {
                EXPECT_EQ(rowText(row), "") << "nothing below the legend, row " << row;
            }
        }
    }
}

}  // namespace
}  // namespace wyrm
