// The monster's answers: its counter to a wound, its swing, and the blow
// that the hero's armour may turn aside.
#include <string_view>

#include "combat/messages.hpp"
#include "combat/steps.hpp"

namespace wyrm {

namespace {

struct ArmorSave {
    int faces;  // a roll of this or less turns the blow aside
    std::string_view text;
};

// Each armour rating saves on one face more. Without armour, or with a
// rating no shop sells, only a 1 saves, and it is the hero's clothes.
ArmorSave armorSave(float armorRating) {
    if (armorRating >= 1 && armorRating <= 4) {
        return {.faces = static_cast<int>(armorRating) + 1,
                .text = " Your armor saves from from the "};
    }
    return {.faces = 1, .text = " Your cloths save from from the "};
}

}  // namespace

CombatStep monsterWounded(Game& game) {
    if (game.monster.hitPoints < 1) {
        return CombatStep::CombatVictory;
    }
    Console& console = game.console;
    if (game.dice.rollDie(2, 1) == 1) {
        beginMessage(console, 12);
        sayAboutMonster(game, " The ", " returns the blow and hits you!");
        return CombatStep::MonsterCounterAttack;
    }
    beginMessage(console, 5);
    sayAboutMonster(game, " The ", " returns the strike and...");
    return CombatStep::MonsterSwing;
}

CombatStep monsterSwing(Game& game) {
    // Printed in the colour of the lead-in that came before.
    Console& console = game.console;
    switch (game.dice.rollDie(3, 1)) {
        case 1:
            console.printLine("...HITS!");
            return CombatStep::MonsterCounterAttack;
        case 2:
            console.printLine("...misses you!");
            return CombatStep::ResumeCombat;
        default:
            console.printLine("...you dodge the blow!");
            return CombatStep::ResumeCombat;
    }
}

CombatStep monsterCounterAttack(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    const ArmorSave save = armorSave(hero.armorRating);
    if (game.dice.rollDie(6, 1) <= save.faces) {
        beginMessage(console, 13);
        sayAboutMonster(game, save.text, "'s attack.");
    } else {
        hero.hitPoints -= game.monster.damage;
    }
    return hero.hitPoints < 1 ? CombatStep::HeroDeath : CombatStep::ResumeCombat;
}

}  // namespace wyrm
