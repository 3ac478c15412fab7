#pragma once

#include "combat/combat.hpp"

// The single steps of a fight; runCombat dispatches them. Each returns the
// step that follows.
namespace wyrm {

// The combat screen and the command key.
CombatStep combatTurn(Game& game);
CombatStep attack(Game& game);
CombatStep miss(Game& game);
CombatStep hit(Game& game);
CombatStep flee(Game& game);
CombatStep monsterWounded(Game& game);
CombatStep monsterSwing(Game& game);
CombatStep monsterCounterAttack(Game& game);
[[noreturn]] void heroDeath(Game& game);
CombatStep combatVictory(Game& game);
CombatStep resumeCombat(Game& game);

// Hit points one weapon hit takes from the monster.
[[nodiscard]] float hitDamage(const Player& hero);

}  // namespace wyrm
