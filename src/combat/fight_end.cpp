// How a fight ends for good: the monster's death and its rewards, or the
// hero's.
#include "combat/messages.hpp"
#include "combat/steps.hpp"

namespace wyrm {

namespace {

struct Roll {
    int faces;
    int base;
};

// The purse grows with the monster's tier; a tier outside 2-6 pays as tier 1.
Roll goldRoll(float tier) {
    switch (static_cast<int>(tier)) {
        case 2:
            return {.faces = 25, .base = 11};
        case 3:
            return {.faces = 75, .base = 26};
        case 4:
            return {.faces = 100, .base = 76};
        case 5:
            return {.faces = 150, .base = 101};
        case 6:
            return {.faces = 200, .base = 151};
        default:
            return {.faces = 10, .base = 1};
    }
}

// Experience comes in three bands of two tiers each.
Roll experienceRoll(float tier) {
    switch (static_cast<int>(tier)) {
        case 3:
        case 4:
            return {.faces = 10, .base = 10};
        case 5:
        case 6:
            return {.faces = 15, .base = 15};
        default:
            return {.faces = 10, .base = 2};
    }
}

float roll(Game& game, Roll dice) {
    return static_cast<float>(game.dice.rollDie(dice.faces, dice.base));
}

}  // namespace

CombatStep combatVictory(Game& game) {
    Console& console = game.console;
    Monster& monster = game.monster;
    Player& hero = game.player;

    beginMessage(console, 14);
    sayAboutMonster(game, " You have killed the ", " !!!!!!");

    monster.goldReward = roll(game, goldRoll(monster.tier));
    hero.gold += monster.goldReward;
    monster.experienceReward = roll(game, experienceRoll(monster.tier));
    hero.experience += monster.experienceReward;

    beginMessage(console, 14);
    console.printInline(" Your reward is: ");
    console.printNumber(monster.goldReward);
    console.printLine(" gold pieces!");
    console.printInline(" Your experience points: ");
    console.printNumber(monster.experienceReward);
    console.lineEnd();
    console.waitForEnter();
    return CombatStep::FightOver;
}

void heroDeath(Game& game) {
    Console& console = game.console;
    beginMessage(console, 12);
    console.printLine(" You die from the blow!!!!!");
    beginMessage(console, 14);
    console.printLine(" Gave Over!!!");
    console.waitForEnter();
    quitGame();
}

}  // namespace wyrm
