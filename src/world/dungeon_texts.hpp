#pragma once

#include <string_view>

// The dungeon's own words, odd spellings included: never correct them. Long texts are laid out for
// the 80-column wrap: each source line below is one screen row, padded so that no word breaks at
// the edge.

namespace wyrm {

// 2 rows
inline constexpr std::string_view kStairsBottomView =
    " You are at the bottom of the stairs that lead out of the Dungeon. Passages lead"
    " off to the west, south and east.";

// 1 row
inline constexpr std::string_view kLitDoorPassageView =
    " There is light coming from a door to the north. To the west is a small passage.";

// 2 rows
inline constexpr std::string_view kStatueDoorJunctionView =
    " To the east is a brightly lit passage. To the north is a dark hallway. To the  "
    " west is a door guarded by some old statues.";

// 2 rows
inline constexpr std::string_view kGreenLightJunctionView =
    " To the west is a brightly lit passage. To the south is a passage. To the east a"
    " green light shines from beyond.";

// 1 row
inline constexpr std::string_view kSmallDoorPassageView =
    " To the north is a passage. To the east is a small door.";

// 2 rows
inline constexpr std::string_view kEerieGreenPassageView =
    " West is a small door. To the north is a passage from which an eerie green light"
    " emits.";

// 3 rows
inline constexpr std::string_view kFountainRoomView =
    " To the north is a dark passage, to the west a passage and to the south an      "
    " archway. In the center of the room stands a green fountain, lit by magic from  "
    " deep within.";

// 2 rows
inline constexpr std::string_view kGreenDoorwayView =
    " To the south is a doorway from which emits a green light. To the west is a     "
    " passage.";

// 2 rows
inline constexpr std::string_view kWhiteLightPassageView =
    " To the north a white light emits from a huge hole in the wall. To the east is a"
    " passage.";

// 2 rows
inline constexpr std::string_view kDarkTableRoomView =
    " This is a dark room. A table stands in the northwest corner with nothing on it."
    " To the east is a passage, to the west a better lit room.";

// 2 rows
inline constexpr std::string_view kWaitingRoomView =
    " Chairs litter the room. It looks like an old waiting room, though waiting for  "
    " what? To the north is a passage, to the east a dark passage.";

// 2 rows
inline constexpr std::string_view kDemonSymbolRoomView =
    " To the east is a door. To the south is a passage. A strange symbol is drawn on "
    " the ground here.";

// 1 row
inline constexpr std::string_view kDarkHallwayView =
    " To the south is a passage. To the west is a passage.";

// 1 row
inline constexpr std::string_view kPrisonCellView =
    " To the north is a doorway. To the east is a passage.";

// 3 rows
inline constexpr std::string_view kRoyalHallwayView =
    " This is a Royal Hallway of some sort. It looks as if it belonged above ground  "
    " rather than under it. Anything worth taking was swiped long ago. There are     "
    " doors at the north and south ends.";

// 1 row
inline constexpr std::string_view kCornerPassageView =
    " This is your usual corner passage. Exits are to the east and south.";

// 2 rows
inline constexpr std::string_view kSmallCavernView =
    " The dungeon's brick wall breaks away here into a small underground cavern. To  "
    " the west is a passage. To the south the cavern grows larger.";

// 2 rows
inline constexpr std::string_view kLargeCavernView =
    " You are in a large underground cavern that gets smaller to the north. To the   "
    " east a thin slit in the rock opens into a room.";

// 2 rows
inline constexpr std::string_view kWishingWellJunctionView =
    " This is a 4-way intersection with archways over each of its 4 doors. In the    "
    " center stands a wishing well.";

// 3 rows
inline constexpr std::string_view kGarbageDumpView =
    " There is a hole in the top of the ceiling. This is the town's garbage dump     "
    " hole, and a large pile of garbage sits in the center of the room. The air is   "
    " foul.";

// 1 row
inline constexpr std::string_view kArchwayPassageView =
    " There is a passage to the east. There is a archway to the south.";

// 3 rows
inline constexpr std::string_view kCrystalRoomView =
    " This is a huge room of white crystal. The glare makes it hard to tell where the"
    " walls begin and end. You can't miss the huge Oaken Gate to the east. Passages  "
    " lead north and south, and to the west is";

// 1 row
inline constexpr std::string_view kCrystalRoomArchway =
    " an archway. That door to the east looks like it'd be hard to open.";

// 2 rows
inline constexpr std::string_view kWoodenDoorPassageView =
    " To the east is a small wooden door. White light shines from the huge hole in   "
    " the wall to the south. A passage leads west.";

// 3 rows
inline constexpr std::string_view kGoblinHideoutView =
    " You have found a goblin hideout! Old shields, broken weapons and useless plates"
    " and mugs lie on a table. A small empty cage stands in the northeast corner. The"
    " only exit is the wooden door to the west.";

// 2 rows
inline constexpr std::string_view kSecondLevelStairsView =
    " You've found the stairwells to the 2nd level! The Huge Oak Gate stands to the  "
    " west.";

// 1 row
inline constexpr std::string_view kDemonSign =
    " Its the sign of the greater demon. Used in the summoning of greater spirits.";

// 1 row
inline constexpr std::string_view kPrisonCellClericSense =
    " This area feels evil. But you can't make out where its coming from.";

// 1 row
inline constexpr std::string_view kPrisonCellMageSense =
    " You feel a great sense of evil from the south.";

// 1 row
inline constexpr std::string_view kPrisonCellPast = " This place was once used as a prison cell.";

// 2 rows
inline constexpr std::string_view kHallwayBagFind =
    " Underneath the carpet you find a bag someone was hiding. Inside, to your       "
    " surprise, are 10 gold coins!";

// 2 rows
inline constexpr std::string_view kRiverStream =
    " You notice a small river stream behind some rocks and take a sip of nice cold  "
    " water.";

// 1 row
inline constexpr std::string_view kFalseWishingWell =
    " Your thief's sense tells you this is not a true wishing well.";

// 2 rows
inline constexpr std::string_view kHolyBookFind =
    " You see a book in the garbage and carefully pick it out. You read what you can:"
    " Dizez Izav has had an interesting holy past. You gain 12 exp.";

// 1 row
inline constexpr std::string_view kGarbageGoldFind =
    " Searching thru the garbage you find 6 gold pieces!";

// 2 rows
inline constexpr std::string_view kLockGadgetFind =
    " On the table you find a lock gadget. After playing around with it for a while  "
    " you learn how to pick locks better. You gained 24 exp.";

// 2 rows
inline constexpr std::string_view kOakGatePicked =
    " Because your a thief, your lock picking skills come in handy as you pick open  "
    " the locked gate.";

// 1 row
inline constexpr std::string_view kOakGateTooWeak =
    " Your too weak to open the locked gate to the east.";

// 2 rows
inline constexpr std::string_view kOakGateForced =
    " Using your upper strength you force the locked gate open. You may now enter the"
    " room to the east.";

// 3 rows
inline constexpr std::string_view kSecondLevelBlockedMessage =
    " You reach the 2nd level, but the entryways to its rooms are all blocked off.   "
    " All your efforts fail against walls of a higher magical source. Sadly you      "
    " return to the 1st dungeon level.";

}  // namespace wyrm
