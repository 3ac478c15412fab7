#pragma once

#include "services/arms_offers.hpp"
#include "services/service_offers.hpp"
#include "world/location.hpp"
#include "world/town_texts.hpp"

namespace wyrm {

// The walled town: six places on a grid of two rows (Holy Altar, North
// Square, Mystic Candle above; Armor Shop, Town Square, Weapon Shop below),
// the City Dungeon's chamber north of the North Square and the Stairwell
// behind its oak door. South of the Town Square is only the gate.
inline constexpr Location kTownLocations[] = {
    {.id = LocationId::TownSquare,
     .layout = Layout::TownScreen,
     .title = " * Town Square *",
     .descriptionItems = {kTownSquareView, kTownSquareGate},
     .legend = " (N,S,E,W,I,L,H-help)",
     .bindings = {{.key = 'N', .to = LocationId::NorthSquare},
                  {.key = 'S', .to = LocationId::TownGate},
                  {.key = 'E', .to = LocationId::WeaponShop},
                  {.key = 'W', .to = LocationId::ArmorShop}}},
    {.id = LocationId::NorthSquare,
     .layout = Layout::TownScreen,
     .title = " * North Square *",
     .descriptionItems = {kNorthSquareView, kNorthSquareMayor},
     .legend = " (N,S,E,W,I,L,T,H-help)",
     .bindings = {{.key = 'N', .to = LocationId::DungeonEntrance},
                  {.key = 'S', .to = LocationId::TownSquare},
                  {.key = 'E', .to = LocationId::MysticCandle},
                  {.key = 'W', .to = LocationId::HolyAltar},
                  {.key = 'T', .routine = Routine::MayorTalk}}},
    {.id = LocationId::ArmorShop,
     .layout = Layout::TownScreen,
     .title = " * Armor Shop *",
     .descriptionItems = {kArmorShopView, kArmorShopDwarf},
     .menuLines = menuLinesOf(kArmorOffers),
     .legend = " (N,E,I,L,B,H-help)",
     .bindings = {{.key = 'N', .to = LocationId::HolyAltar},
                  {.key = 'E', .to = LocationId::TownSquare},
                  {.key = 'B', .routine = Routine::ArmorShopMenu}}},
    {.id = LocationId::WeaponShop,
     .layout = Layout::TownScreen,
     .title = " * Weapon Shop *",
     .descriptionItems = {kWeaponShopView, kWeaponShopList},
     .menuLines = menuLinesOf(kWeaponOffers),
     .legend = " (N,W,I,L,B,H-help)",
     .bindings = {{.key = 'N', .to = LocationId::MysticCandle},
                  {.key = 'W', .to = LocationId::TownSquare},
                  {.key = 'B', .routine = Routine::WeaponShopMenu}}},
    {.id = LocationId::HolyAltar,
     .layout = Layout::TownScreen,
     .title = " * Holy Altar *",
     .descriptionItems = {kHolyAltarView, kHolyAltarPriest},
     .menuLines = menuLinesOf(kTempleOffers),
     .legend = " (S,E,I,L,B,H-help)",
     .bindings = {{.key = 'S', .to = LocationId::ArmorShop},
                  {.key = 'E', .to = LocationId::NorthSquare},
                  {.key = 'B', .routine = Routine::HolyAltarMenu}}},
    {.id = LocationId::MysticCandle,
     .layout = Layout::TownScreen,
     .title = " * Mystic Candle *",
     .descriptionItems = {kMysticCandleView, kMysticCandleLady, kMysticCandleServices},
     .menuLines = menuLinesOf(kHerbalistOffers),
     .legend = " (S,W,I,L,B,H-help)",
     .bindings = {{.key = 'S', .to = LocationId::WeaponShop},
                  {.key = 'W', .to = LocationId::NorthSquare},
                  {.key = 'B', .routine = Routine::MysticCandleMenu}}},
    {.id = LocationId::DungeonEntrance,
     .layout = Layout::TownScreen,
     .title = " * City Dungeon *",
     .descriptionItems = {kDungeonEntranceView, kDungeonEntranceSign, kDungeonEntranceExits},
     .legend = " (N,S,I,L,H-help)",
     .bindings = {{.key = 'N', .to = LocationId::Stairwell},
                  {.key = 'S', .to = LocationId::NorthSquare}}},
    // Drawn like a dungeon room, but it never starts a fight.
    {.id = LocationId::Stairwell,
     .layout = Layout::DungeonScreen,
     .title = kDungeonTitle,
     .onEntry = EntryStep::ConstructionNotice,
     .descriptionItems = {kStairwellView},
     .legend = " (S,D,I,L,H-help)",
     .bindings = {{.key = 'S', .to = LocationId::DungeonEntrance},
                  {.key = 'D', .to = LocationId::StairsBottom}}},
    {.id = LocationId::TownGate,
     .interlude = {.color = 2,
                   .outcomes = {{.message = kTownGateMessage, .next = LocationId::TownSquare}}}},
};

// The mayor's ending, paragraph by paragraph.
inline constexpr std::string_view kMayorEnding[] = {kMayorCongratulation, kMayorMoreToCome,
                                                    kMayorFarewell};

// The town's texts that print outside any location screen.
inline constexpr std::string_view kTownSceneTexts[] = {kConstructionNotice, kMayorGreeting,
                                                       kMayorRefusal,       kMayorCongratulation,
                                                       kMayorMoreToCome,    kMayorFarewell};

}  // namespace wyrm
