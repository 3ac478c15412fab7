// The hero's own moves in a fight: the weapon and the flight.
#include "combat/messages.hpp"
#include "combat/steps.hpp"
#include "hero/hero_classes.hpp"

namespace wyrm {

float hitDamage(const Player& hero) {
    // A strong Fighter or Thief puts weight behind the blow; the Thief's
    // bonus rests on strength too, not on dexterity.
    if (hero.className == hero_class::kFighter && hero.strength > 15) {
        return hero.weaponDamage + 2;
    }
    if (hero.className == hero_class::kThief && hero.strength > 16) {
        return hero.weaponDamage + 1;
    }
    return hero.weaponDamage;
}

CombatStep attack(Game& game) {
    return game.dice.rollDie(6, 1) <= 3 ? CombatStep::Miss : CombatStep::Hit;
}

CombatStep miss(Game& game) {
    Console& console = game.console;
    beginMessage(console, 5);
    sayAboutMonster(game, " You swing and miss. The ", " returns the strike and...");
    return CombatStep::MonsterSwing;
}

CombatStep hit(Game& game) {
    Console& console = game.console;
    beginMessage(console, 14);
    sayAboutMonster(game, " You hit the ", " !!!!!");
    game.monster.hitPoints -= hitDamage(game.player);
    return CombatStep::MonsterWounded;
}

CombatStep flee(Game& game) {
    Console& console = game.console;
    if (game.dice.rollDie(2, 1) == 1) {
        beginMessage(console, 9);
        sayAboutMonster(game, " You try to run, but the ", " catches you.");
        sayAboutMonster(game, " The ", " swings at you and...");
        return CombatStep::MonsterSwing;
    }
    beginMessage(console, 10);
    console.printLine(" You turn and run for your life, you flee from combat!");
    console.waitForEnter();
    return CombatStep::FightOver;
}

}  // namespace wyrm
