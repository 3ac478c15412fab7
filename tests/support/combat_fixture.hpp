#pragma once

#include <string>
#include <vector>

#include "combat/combat.hpp"
#include "combat/monsters.hpp"
#include "support/fixture.hpp"

namespace wyrm::testing {

// A fight against a monster from the table, with a plain Fighter: strength
// 12 (no bonus), a weapon of damage 4, 30 of 30 hit points, no armour.
class CombatFixture : public GameFixture {
  protected:
    static constexpr int kOrc = 15;  // 26 hit points, damage 5, tier 3

    CombatFixture() {
        Player& hero = game.player;
        hero.name = "Brannock";
        hero.className = "Fighter";
        hero.strength = 12;
        hero.hitPoints = 30;
        hero.maxHitPoints = 30;
        hero.weaponName = "Dagger";
        hero.weaponDamage = 4;
        hero.gold = 100;
        hero.experience = 50;
        meet(kOrc);
    }

    void meet(int number) { meetMonster(game.monster, monsterKind(number)); }

    Ending fight() {
        return run([&] { runCombat(game); });
    }

    // The rows from 14 (below the combat prompt) down to the last one
    // written.
    [[nodiscard]] std::vector<std::string> messages() const {
        std::vector<std::string> rows;
        for (int r = 14; r <= 24; ++r) {
            rows.push_back(rowText(r));
        }
        while (!rows.empty() && rows.back().empty()) {
            rows.pop_back();
        }
        return rows;
    }
};

}  // namespace wyrm::testing
