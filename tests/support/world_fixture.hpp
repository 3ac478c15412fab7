// Helpers for the tests of the town and the dungeon.
#pragma once

#include <string>

#include "support/fixture.hpp"
#include "world/engine.hpp"
#include "world/location_table.hpp"

namespace wyrm::testing {

inline const std::string kTownSeparator = [] {
    std::string line;
    for (int i = 0; i < 39; ++i) {
        line += "-=";
    }
    return line + "-";
}();
inline const std::string kDungeonSeparator = [] {
    std::string line;
    for (int i = 0; i < 39; ++i) {
        line += "+-";
    }
    return line + "+";
}();

inline bool isRoom(LocationId id) {
    return locationRecord(id).onEntry == EntryStep::EncounterCheck;
}

class WorldFixture : public GameFixture {
  protected:
    void SetUp() override {
        game.player.name = "Vela";
        game.player.className = "Fighter";
        game.player.strength = 10;
        game.player.intelligence = 10;
        game.player.wisdom = 10;
        game.player.dexterity = 10;
    }

    void hero(const std::string& className, float strength, float intelligence, float wisdom,
              float dexterity) {
        game.player.className = className;
        game.player.strength = strength;
        game.player.intelligence = intelligence;
        game.player.wisdom = wisdom;
        game.player.dexterity = dexterity;
    }

    // Enters the location once; a room's encounter check is given a face
    // that starts no fight. `next` holds what the location returned.
    Ending enter(LocationId id) {
        if (isRoom(id)) {
            rolls({4});
        }
        return run([&] { next = runLocation(game, id); });
    }

    LocationId next{};
};

}  // namespace wyrm::testing
