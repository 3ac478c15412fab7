#include "combat/encounter.hpp"

#include <string>

#include "combat/combat.hpp"
#include "combat/messages.hpp"
#include "combat/monsters.hpp"

namespace wyrm {

namespace {

// Printed below whatever screen is showing: the room, or the information
// screen the player has just looked at.
void announce(Console& console, const std::string& name) {
    beginMessage(console, 11);
    console.printInline(" There is a ");
    console.printInline(name);
    console.printInline(" here. The ");
    console.printInline(name);
    console.printLine(" attacks!");
}

}  // namespace

void encounterCheck(Game& game) {
    // The last opponent's numbers go; its name stays until the next one
    // takes its place.
    Monster& monster = game.monster;
    monster.damage = 0;
    monster.hitPoints = 0;
    monster.tier = 0;
    monster.undead = false;
    monster.experienceReward = 0;

    if (game.dice.rollDie(6, 1) > 2) {
        return;  // one check in three starts a fight
    }
    meetMonster(monster, monsterKind(game.dice.rollDie(kMonsterKinds, 1)));
    announce(game.console, monster.name);
    game.console.waitForEnter();
    runCombat(game);
}

}  // namespace wyrm
