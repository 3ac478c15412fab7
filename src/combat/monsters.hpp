#pragma once

#include <string_view>

#include "state/monster.hpp"

namespace wyrm {

// One kind of dungeon monster, as an encounter copies it into Monster.
struct MonsterKind {
    std::string_view name;
    int damage = 0;     // hit points an unsaved hit takes from the hero
    int hitPoints = 0;  // at the start of a fight
    int tier = 1;       // 1-6: selects the victory rewards
    bool undead = false;
};

inline constexpr int kMonsterKinds = 25;

// A reward roll: rollDie(faces, base).
struct RewardRoll {
    int faces;
    int base;
};

// What killing a monster of one tier pays: a purse of gold and experience.
struct RewardTier {
    RewardRoll gold;
    RewardRoll experience;
};

// The kind with table number 1-25, as the encounter's row roll gives it.
[[nodiscard]] const MonsterKind& monsterKind(int number);

// Makes the opponent a monster of that kind, with the kind's numbers; its
// rewards are left to the victory that rolls them.
void meetMonster(Monster& monster, const MonsterKind& kind);

// The rewards of a tier; a tier outside 1-6 pays as tier 1.
[[nodiscard]] const RewardTier& rewardTier(float tier);

}  // namespace wyrm
