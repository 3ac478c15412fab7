#pragma once

#include <string_view>

// The town's own words, odd spellings included: never correct them. Long texts are laid out for the
// 80-column wrap: each source line below is one screen row, padded so that no word breaks at the
// edge.

namespace wyrm {

// 3 rows
inline constexpr std::string_view kTownSquareView =
    " You are standing in the town's square. To the north is the North Square, where "
    " most of the town's folk buy, sell and trade. To the east and to the west the   "
    " road goes on to some small shops.";

// 2 rows
inline constexpr std::string_view kTownSquareGate =
    " To the south is the gate you came in through, and beyond it the dreaded        "
    " Dadireda Woods. There is no way out, so it is time to explore.";

// 3 rows
inline constexpr std::string_view kNorthSquareView =
    " This is the noisiest part of the city, even busier with trade than the Town    "
    " Square to the south. To the east stands a wooden hut, to the west a temple, and"
    " to the north is the City Dungeon.";

// 3 rows
inline constexpr std::string_view kNorthSquareMayor =
    " Here stands the Town Mayor, Lord Brannoc. He greets every adventurer, wishes   "
    " them happy hunting in the dungeons below, and is here to validate those he     "
    " deems worthy of the next level and its rewards.";

// 2 rows
inline constexpr std::string_view kArmorShopView =
    " In the southwest corner of town stands a little armor shop. A busy dwarf       "
    " finishes polishing a breastplate and comes over to the counter.";

// 1 row
inline constexpr std::string_view kArmorShopDwarf =
    " \"Want some armor, do ya?\" he asks, and points to his list.";

// 3 rows
inline constexpr std::string_view kWeaponShopView =
    " The clink of hammer on anvil rings through the shop. A black bearded smith,    "
    " covered in black dust, puts an edge on a new blade over a bed of coals. \"What  "
    " can I do for ya?\" he asks.";

// 1 row
inline constexpr std::string_view kWeaponShopList =
    " If its weapons ya want, its weapons I've got! Heres the list....";

// 2 rows
inline constexpr std::string_view kHolyAltarView =
    " A monotone chant comes from a three story temple with gothic towers, the house "
    " of the healers. You disarm and step inside, where a priest";

// 1 row
inline constexpr std::string_view kHolyAltarPriest =
    " notices you offers his services. What service do you wish to buy?";

// 2 rows
inline constexpr std::string_view kMysticCandleView =
    " You enter a little wooden hut full of exotic smells of herbs and spices. Torch "
    " light and candles flicker over shelves full of books.";

// 2 rows
inline constexpr std::string_view kMysticCandleLady =
    " A little white haired lady steps out from behind a desk, where she is brewing  "
    " something strange.";

// 1 row
inline constexpr std::string_view kMysticCandleServices =
    " How may I help you deary? She lists her services to buy for you.";

// 3 rows
inline constexpr std::string_view kDungeonEntranceView =
    " You are in a stone chamber. A half asleep guard leans beside an old oak door,  "
    " the gate to Dizez Izav's Underground Dungeon, full of monsters, ghosts and     "
    " treasures for the brave.";

// 2 rows
inline constexpr std::string_view kDungeonEntranceSign =
    " A sign on the wall reads: No torches needed, the town mage has furnished the   "
    " dungeon with everlasting torches. Beware, this is a dangerous area!";

// 1 row
inline constexpr std::string_view kDungeonEntranceExits =
    " The oak door is to your north and the exit is to the south.";

// 2 rows
inline constexpr std::string_view kStairwellView =
    " A stairwell winds down to the dungeon below. It is lit by torches and seems to "
    " go on without end. You can go down now, or head south through the oak door.";

// 2 rows
inline constexpr std::string_view kTownGateMessage =
    " You try to crawl through the gate, but it is too small. There is no way out    "
    " from here, but maybe the town's Dungeon has one.";

// 2 rows
inline constexpr std::string_view kConstructionNotice =
    " This Dungeon is currently under construction. To go any further you will need  "
    " the updated version of the game.";

// 1 row
inline constexpr std::string_view kMayorGreeting =
    " You talk to Brannoc about advancement to the next level, he replys.......";

// 2 rows
inline constexpr std::string_view kMayorRefusal =
    " .... sorry, but your history in the Dungeon shows that you need more experience"
    " points before I can grant you the next level.";

// 3 rows
inline constexpr std::string_view kMayorCongratulation =
    " .... Congratulations! You have reached the 2nd level. Here is a key to Dizez   "
    " Izav's gate, so that you may come and go at will. For now, this is where the   "
    " game is finished.";

// 2 rows
inline constexpr std::string_view kMayorMoreToCome =
    " More of the game, with more levels and travel out in the forest, may follow if "
    " there is enough interest.";

// 2 rows
inline constexpr std::string_view kMayorFarewell =
    " The gates are to the south. You bid the mayor farewell, hoping to return to his"
    " city someday, and head south through the gates into the Dadireda Woods.";

}  // namespace wyrm
