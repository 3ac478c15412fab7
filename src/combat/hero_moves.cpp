// The hero's own moves in a fight: the weapon and the flight.
#include "combat/steps.hpp"

namespace wyrm {

float hitDamage(const Player& hero) {
    // A strong Fighter or Thief puts weight behind the blow; the Thief's
    // bonus rests on strength too, not on dexterity.
    if (hero.className == "Fighter" && hero.strength > 15) {
        return hero.weaponDamage + 2;
    }
    if (hero.className == "Thief" && hero.strength > 16) {
        return hero.weaponDamage + 1;
    }
    return hero.weaponDamage;
}

CombatStep attack(Game& game) {
    return game.dice.rollDie(6, 1) <= 3 ? CombatStep::Miss : CombatStep::Hit;
}

CombatStep miss(Game& game) {
    Console& console = game.console;
    console.setColor(5);
    console.printLine();
    console.printInline(" You swing and miss. The ");
    console.printInline(game.monster.name);
    console.printLine(" returns the strike and...");
    return CombatStep::MonsterSwing;
}

CombatStep hit(Game& game) {
    Console& console = game.console;
    console.setColor(14);
    console.printLine();
    console.printInline(" You hit the ");
    console.printInline(game.monster.name);
    console.printLine(" !!!!!");
    game.monster.hitPoints -= hitDamage(game.player);
    return CombatStep::MonsterWounded;
}

CombatStep flee(Game& game) {
    Console& console = game.console;
    if (game.dice.rollDie(2, 1) == 1) {
        console.setColor(9);
        console.printLine();
        console.printInline(" You try to run, but the ");
        console.printInline(game.monster.name);
        console.printLine(" catches you.");
        console.printInline(" The ");
        console.printInline(game.monster.name);
        console.printLine(" swings at you and...");
        return CombatStep::MonsterSwing;
    }
    console.setColor(10);
    console.printLine();
    console.printLine(" You turn and run for your life, you flee from combat!");
    console.waitForEnter();
    return CombatStep::FightOver;
}

}  // namespace wyrm
