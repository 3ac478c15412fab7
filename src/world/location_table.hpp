/*
 * Merges the town and dungeon tables at compile time into one constant array, in which a
 * location's id is the index of its record.
 */
#pragma once

#include <array>
#include <span>

#include "world/dungeon_table.hpp"
#include "world/location.hpp"
#include "world/town_table.hpp"

namespace wyrm {

// Every location of the game, at the index of its id.
inline constexpr auto kLocations = [] {
    // An id in neither table keeps a value-initialised record, and a repeated id takes its last
    // entry.
    std::array<Location, kLocationCount> all{};
    for (const Location& place : kTownLocations) {
        all[static_cast<std::size_t>(place.id)] = place;
    }
    for (const Location& place : kDungeonLocations) {
        all[static_cast<std::size_t>(place.id)] = place;
    }
    return all;
}();

constexpr const Location& locationRecord(LocationId id) {
    return kLocations[static_cast<std::size_t>(id)];
}

constexpr bool isInterlude(const Location& place) {
    return place.layout == Layout::None;
}

}  // namespace wyrm
