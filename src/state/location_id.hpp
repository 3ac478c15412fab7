#pragma once

namespace wyrm {

// Every place the hero can stand, and the three scenes without a screen.
enum class LocationId {
    // The town.
    TownSquare,
    NorthSquare,
    ArmorShop,
    WeaponShop,
    HolyAltar,
    MysticCandle,
    DungeonEntrance,
    Stairwell,
    // Dungeon level one.
    StairsBottom,
    LitDoorPassage,
    StatueDoorJunction,
    GreenLightJunction,
    SmallDoorPassage,
    EerieGreenPassage,
    FountainRoom,
    GreenDoorway,
    WhiteLightPassage,
    DarkTableRoom,
    WaitingRoom,
    DemonSymbolRoom,
    DarkHallway,
    PrisonCell,
    RoyalHallway,
    CornerPassage,
    SmallCavern,
    LargeCavern,
    WishingWellJunction,
    GarbageDump,
    ArchwayPassage,
    CrystalRoom,
    WoodenDoorPassage,
    GoblinHideout,
    SecondLevelStairs,
    // Scenes that print below the current screen and lead on.
    TownGate,
    OakGate,
    SecondLevelBlocked,
};

inline constexpr int kLocationCount = static_cast<int>(LocationId::SecondLevelBlocked) + 1;

}  // namespace wyrm
