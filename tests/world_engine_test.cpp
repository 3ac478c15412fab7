// The location engine: how every location is drawn, which keys it takes,
// and that a walk of any length runs at the same depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "combat/monsters.hpp"
#include "support/world_fixture.hpp"
#include "world/town_table.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::isRoom;
using testing::splitsWord;
using testing::WorldFixture;

std::vector<LocationId> screenLocations() {
    std::vector<LocationId> ids;
    for (const Location& place : kLocations) {
        if (!isInterlude(place)) {
            ids.push_back(place.id);
        }
    }
    return ids;
}

std::string titleRow(const Location& place) {
    const int column = place.layout == Layout::TownScreen ? 30 : 28;
    return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(place.title);
}

class EngineTest : public WorldFixture {};

// The golden screen of every place, as a Fighter of middling scores sees it
// (he meets none of the conditional items).
struct GoldenPlace {
    LocationId id;
    const char* golden;
};

constexpr GoldenPlace kGoldenPlaces[] = {
    {LocationId::TownSquare, "town_square"},
    {LocationId::NorthSquare, "north_square"},
    {LocationId::ArmorShop, "armor_shop"},
    {LocationId::WeaponShop, "weapon_shop"},
    {LocationId::HolyAltar, "holy_altar"},
    {LocationId::MysticCandle, "mystic_candle"},
    {LocationId::DungeonEntrance, "dungeon_entrance"},
    {LocationId::Stairwell, "stairwell"},
    {LocationId::StairsBottom, "stairs_bottom"},
    {LocationId::LitDoorPassage, "lit_door_passage"},
    {LocationId::StatueDoorJunction, "statue_door_junction"},
    {LocationId::GreenLightJunction, "green_light_junction"},
    {LocationId::SmallDoorPassage, "small_door_passage"},
    {LocationId::EerieGreenPassage, "eerie_green_passage"},
    {LocationId::FountainRoom, "fountain_room"},
    {LocationId::GreenDoorway, "green_doorway"},
    {LocationId::WhiteLightPassage, "white_light_passage"},
    {LocationId::DarkTableRoom, "dark_table_room"},
    {LocationId::WaitingRoom, "waiting_room"},
    {LocationId::DemonSymbolRoom, "demon_symbol_room"},
    {LocationId::DarkHallway, "dark_hallway"},
    {LocationId::PrisonCell, "prison_cell"},
    {LocationId::RoyalHallway, "royal_hallway"},
    {LocationId::CornerPassage, "corner_passage"},
    {LocationId::SmallCavern, "small_cavern"},
    {LocationId::LargeCavern, "large_cavern"},
    {LocationId::WishingWellJunction, "wishing_well_junction"},
    {LocationId::GarbageDump, "garbage_dump"},
    {LocationId::ArchwayPassage, "archway_passage"},
    {LocationId::CrystalRoom, "crystal_room"},
    {LocationId::WoodenDoorPassage, "wooden_door_passage"},
    {LocationId::GoblinHideout, "goblin_hideout"},
    {LocationId::SecondLevelStairs, "second_level_stairs"},
};

TEST_F(EngineTest, EveryLocationShowsItsGoldenScreen) {
    for (const LocationId id : screenLocations()) {
        SCOPED_TRACE(static_cast<int>(id));
        const auto* place = std::find_if(std::begin(kGoldenPlaces), std::end(kGoldenPlaces),
                                         [id](const GoldenPlace& p) { return p.id == id; });
        ASSERT_NE(place, std::end(kGoldenPlaces)) << "a place without a golden screen";
        if (id == LocationId::Stairwell) {
            type("\n");  // past the construction notice
        }
        ASSERT_EQ(enter(id), Ending::KeysUsedUp);
        EXPECT_GOLDEN(console.screen(), place->golden);
    }
}

TEST_F(EngineTest, KeysALocationDoesNotTakeChangeNothing) {
    for (const LocationId id : screenLocations()) {
        SCOPED_TRACE(static_cast<int>(id));
        const Location& place = locationRecord(id);
        if (id == LocationId::Stairwell) {
            type("\n");
        }
        ASSERT_EQ(enter(id), Ending::KeysUsedUp);
        const std::string before = dump();
        if (id == LocationId::Stairwell) {
            type("\n");
        }
        std::vector<std::string> ignored = {
            key::kEnter,     " ",           "0",           "1", "5", "9", key::kEscape,
            key::kBackspace, key::scan(72), key::scan(59), "?", "-"};
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            bool own = letter == 'I' || letter == 'L' || letter == 'H' || letter == 'Q';
            for (const KeyBinding& binding : place.bindings) {
                own = own || binding.key == letter;
            }
            if (!own) {
                ignored.emplace_back(1, letter);
                ignored.emplace_back(1, static_cast<char>(letter - 'A' + 'a'));
            }
        }
        for (const std::string& keyText : ignored) {
            terminal.pushKeys({keyText});
        }
        // The location keeps polling through all of them and waits for more.
        ASSERT_EQ(enter(id), Ending::KeysUsedUp);
        EXPECT_EQ(terminal.keysLeft(), 0U);
        EXPECT_EQ(dump(), before);
    }
}

TEST_F(EngineTest, QQuitsEverywhereInEitherCase) {
    for (const std::string quit : {"Q", "q"}) {
        for (const LocationId id : screenLocations()) {
            SCOPED_TRACE(quit + " at " + std::to_string(static_cast<int>(id)));
            if (id == LocationId::Stairwell) {
                type("\n");
            }
            keys({quit});
            EXPECT_EQ(enter(id), Ending::GameEnded);
            EXPECT_EQ(rowText(2), " Thank You for playing Veltrane's Wyrmdelve Game!!!");
        }
    }
}

TEST_F(EngineTest, LookInventoryAndHelpEnterTheSameLocationAgain) {
    for (const LocationId id : screenLocations()) {
        for (const std::vector<std::string>& command : {std::vector<std::string>{"L"},
                                                        {"l"},
                                                        {"I", " "},
                                                        {"i", " "},
                                                        {"H", "\r"},
                                                        {"h", "\r"}}) {
            SCOPED_TRACE(command[0] + " at " + std::to_string(static_cast<int>(id)));
            if (id == LocationId::Stairwell) {
                type("\n");
            }
            for (const std::string& keyText : command) {
                keys({keyText});
            }
            ASSERT_EQ(enter(id), Ending::Returned);
            EXPECT_EQ(next, id);
        }
    }
}

TEST_F(EngineTest, EveryRoomEntryRollsTheEncounterDieAndTownPlacesRollNone) {
    for (const LocationId id : screenLocations()) {
        const int before = dice.reseeds();
        if (id == LocationId::Stairwell) {
            type("\n");
        }
        keys({"L"});
        ASSERT_EQ(enter(id), Ending::Returned);
        EXPECT_EQ(dice.reseeds() - before, isRoom(id) ? 1 : 0) << static_cast<int>(id);
        EXPECT_EQ(dice.valuesLeft(), 0U);
    }
}

TEST_F(EngineTest, NoLongTextSplitsAWordAtTheRightEdge) {
    std::vector<std::string_view> texts(std::begin(kTownInterludeTexts),
                                        std::end(kTownInterludeTexts));
    for (const Location& place : kLocations) {
        for (const std::string_view& item : place.descriptionItems) {
            texts.push_back(item);
        }
        for (const ConditionalItem& item : place.conditionalItems) {
            texts.push_back(item.text);
        }
        for (const std::string_view& line : place.menuLines) {
            texts.push_back(line);
        }
        for (const Outcome& outcome : place.interlude.outcomes) {
            texts.push_back(outcome.message);
        }
    }
    int longTexts = 0;
    for (const std::string_view text : texts) {
        EXPECT_FALSE(splitsWord(text)) << text;
        longTexts += text.size() > 80 ? 1 : 0;
    }
    EXPECT_GT(longTexts, 30);
}

// Draws a location for a hero who meets as many of its conditional items as
// can hold at once, then plays each thing that prints below it with the
// game's own code (the encounter of the monster with the longest name, each
// offer of a business, the mayor, each interlude) and checks that the
// title is still on row 1 while the game waits.
class LocationTitleTest : public WorldFixture {
  protected:
    // The table number of the monster whose announcement is the longest.
    static int longestNamedMonster() {
        int longest = 1;
        for (int number = 2; number <= kMonsterKinds; ++number) {
            if (monsterKind(number).name.size() > monsterKind(longest).name.size()) {
                longest = number;
            }
        }
        return longest;
    }

    // Enters the location, presses the key there and plays on until the keys
    // run out; every room entered after it meets that monster. `lastKeys` go
    // after the key (the digit of an offer, an amount, the end of a pause).
    Ending pressAndMeet(LocationId id, const std::string& key,
                        std::initializer_list<std::string> lastKeys = {}) {
        if (id == LocationId::Stairwell) {
            type("\n");
        }
        if (isRoom(id)) {
            rolls({4});
        }
        keys({key});
        keys(lastKeys);
        return run([&] {
            for (LocationId at = id;;) {
                next = at;  // where the keys run out, once they do
                at = runLocation(game, at);
                if (isRoom(at)) {
                    rolls({1, longestNamedMonster()});
                }
            }
        });
    }

    // Whether the game waits at a pause with the title still on row 1.
    [[nodiscard]] bool waitsAtPauseUnder(const std::string& title) const {
        return rowText(1) == title && rowText(console.screen().row()) == " Press [ENTER].";
    }

    void checkReactions(LocationId id) {
        const Location& place = locationRecord(id);
        const std::string title = titleRow(place);
        if (isRoom(id)) {  // L: a monster announced below the room itself
            ASSERT_EQ(pressAndMeet(id, "L"), Ending::KeysUsedUp);
            EXPECT_TRUE(waitsAtPauseUnder(title)) << "encounter on L\n" << dump();
        }
        for (const KeyBinding& binding : place.bindings) {
            if (binding.key == '\0') {
                continue;
            }
            const std::string key(1, binding.key);
            SCOPED_TRACE(key);
            if (binding.routine == Routine::MayorTalk) {
                ASSERT_EQ(pressAndMeet(id, key), Ending::KeysUsedUp);
                EXPECT_EQ(rowText(1), title) << "the mayor's refusal";
            } else if (binding.routine != Routine::None) {
                checkOffers(id, key, title);
            } else if (isInterlude(locationRecord(binding.to))) {
                ASSERT_EQ(pressAndMeet(id, key), Ending::KeysUsedUp);
                EXPECT_EQ(rowText(1), title) << "the interlude's pause";
                ASSERT_EQ(pressAndMeet(id, key, {key::kEnter}), Ending::KeysUsedUp);
                if (isRoom(next)) {  // the next room's check prints below it all
                    EXPECT_TRUE(waitsAtPauseUnder(title)) << "encounter after the interlude";
                }
            } else if (isRoom(binding.to)) {
                ASSERT_EQ(pressAndMeet(id, key), Ending::KeysUsedUp);
                EXPECT_TRUE(waitsAtPauseUnder(title)) << "encounter on the move\n" << dump();
            }
        }
    }

    // Every offer of the business, bought by a hero with gold to spare: the
    // game waits below the business's screen, at its prompt or at the pause
    // after its answer; a spell list is a screen of its own, whose title
    // stays as the lesson's answer is printed below it.
    void checkOffers(LocationId id, const std::string& key, const std::string& title) {
        for (const std::string digit : {"1", "2", "3", "4", "5"}) {
            SCOPED_TRACE(digit);
            game.player.gold = 100000;
            ASSERT_EQ(pressAndMeet(id, key, {digit}), Ending::KeysUsedUp);
            if (rowText(1) != title) {  // a spell list
                const std::string listTitle = rowText(1);
                ASSERT_EQ(pressAndMeet(id, key, {digit, "1"}), Ending::KeysUsedUp);
                EXPECT_TRUE(waitsAtPauseUnder(listTitle)) << dump();
                continue;
            }
            const std::string asked = rowText(console.screen().row());
            if (asked.starts_with("Enter the amount")) {  // a donation
                ASSERT_EQ(pressAndMeet(id, key, {digit, "5", key::kEnter}), Ending::KeysUsedUp);
                EXPECT_TRUE(waitsAtPauseUnder(title)) << dump();
                continue;
            }
            EXPECT_EQ(rowText(1), title) << dump();
        }
    }
};

TEST_F(LocationTitleTest, EveryTitleStaysOnRowOneWithTheLongestReactionBelow) {
    struct Hero {
        const char* className;
        float strength;
    };
    // Between them these heroes take every outcome of every interlude.
    for (const Hero h :
         {Hero{"Thief", 3}, Hero{"Fighter", 3}, Hero{"Cleric", 18}, Hero{"Mage", 18}}) {
        for (const LocationId id : screenLocations()) {
            SCOPED_TRACE(std::string(h.className) + " at " + std::to_string(static_cast<int>(id)));
            hero(h.className, h.strength, 18, 18, 18);
            game.flags = {};
            checkReactions(id);
        }
    }
}

TEST_F(EngineTest, ALongWalkReturnsToTheEngineAfterEveryMove) {
    // Round the south-east of the dungeon, up into the town and back down,
    // with redraws on the way: every entry must come back before the next.
    struct Step {
        LocationId at;
        std::string key;
        LocationId to;
    };
    const std::vector<Step> lap = {
        {LocationId::StairsBottom, "e", LocationId::GreenLightJunction},
        {LocationId::GreenLightJunction, "S", LocationId::SmallDoorPassage},
        {LocationId::SmallDoorPassage, "L", LocationId::SmallDoorPassage},
        {LocationId::SmallDoorPassage, "E", LocationId::EerieGreenPassage},
        {LocationId::EerieGreenPassage, "N", LocationId::FountainRoom},
        {LocationId::FountainRoom, "w", LocationId::GreenLightJunction},
        {LocationId::GreenLightJunction, "W", LocationId::StairsBottom},
        {LocationId::StairsBottom, "U", LocationId::Stairwell},
        {LocationId::Stairwell, "S", LocationId::DungeonEntrance},
        {LocationId::DungeonEntrance, "S", LocationId::NorthSquare},
        {LocationId::NorthSquare, "l", LocationId::NorthSquare},
        {LocationId::NorthSquare, "N", LocationId::DungeonEntrance},
        {LocationId::DungeonEntrance, "N", LocationId::Stairwell},
        {LocationId::Stairwell, "D", LocationId::StairsBottom},
    };
    int entries = 0;
    LocationId here = LocationId::StairsBottom;
    for (int round = 0; round < 300; ++round) {
        for (const Step& step : lap) {
            ASSERT_EQ(here, step.at);
            if (here == LocationId::Stairwell) {
                type("\n");
            }
            keys({step.key});
            ASSERT_EQ(enter(here), Ending::Returned);
            ++entries;
            ASSERT_EQ(next, step.to);
            here = next;
        }
    }
    EXPECT_EQ(entries, 300 * static_cast<int>(lap.size()));
    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_EQ(dice.valuesLeft(), 0U);
}

}  // namespace
}  // namespace wyrm
