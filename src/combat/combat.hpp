#pragma once

#include "state/game.hpp"

namespace wyrm {

// The steps of a fight. Each step does its part and names the step that
// follows, so a fight of any length runs in one loop and never nests.
enum class CombatStep {
    Turn,                  // the combat screen, then the player's command
    Attack,                // the to-hit roll
    Miss,                  // the monster strikes at the one who missed
    Hit,                   // the weapon's damage
    MonsterWounded,        // after a weapon or spell wound: death or the counter
    Flee,                  // caught, or out of the fight
    MonsterSwing,          // the monster's three-way attack after a lead-in
    MonsterCounterAttack,  // the armour's save, then the damage
    HeroDeath,             // the end of the game
    CombatVictory,         // the rewards, then out of the fight
    ResumeCombat,          // a pause, then the next turn
    FightOver,             // back to the room
};

// Fights the opponent in game.monster until a victory or a flight. The
// hero's death and Q end the game from inside.
void runCombat(Game& game);

}  // namespace wyrm
