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

    // Prints below the screen what the announcement of a monster prints,
    // up to its pause.
    void announceMonster() {
        console.setColor(11);
        console.printLine();
        console.printLine(" There is a Gaint Spider here. The Gaint Spider attacks!");
    }

    // Prints below the screen the longest thing a business prints: its
    // purchase prompt and a two-row message, up to the pause.
    void printBusinessReaction() {
        console.setColor(6);
        console.printLine();
        console.printLine(" Please enter the number of the item you wish to purschase.");
        console.printLine(" Press 0 to for none.");
        console.setColor(14);
        console.printLine();
        console.printInline(" You are blessed my son, your hit points now show HP:");
        console.printNumber(15);
        console.printLine("  May god speed in thy quest.");
    }

    // Whether the game now waits at a pause with the title still on row 1.
    bool pauseKeepsTitle(const std::string& titleRow) {
        const Ending ending = run([&] { console.waitForEnter(); });
        return ending == Ending::KeysUsedUp && rowText(1) == titleRow &&
               rowText(console.screen().row()) == " Press [ENTER].";
    }

    LocationId next{};
};

}  // namespace wyrm::testing
