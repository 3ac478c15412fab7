// How a fight ends for good: the monster's death and its rewards, or the
// hero's.
#include "combat/messages.hpp"
#include "combat/monsters.hpp"
#include "combat/steps.hpp"
#include "hero/standing_pause.hpp"

namespace wyrm {

namespace {

float roll(Game& game, RewardRoll dice) {
    return static_cast<float>(game.dice.rollDie(dice.faces, dice.base));
}

}  // namespace

// Does not check hit points itself: a wound, a fireball potion or Turn Undead leads here once the
// monster is beaten.
CombatStep combatVictory(Game& game) {
    Console& console = game.console;
    Monster& monster = game.monster;
    Player& hero = game.player;

    beginMessage(console, 14);
    sayAboutMonster(game, " You have killed the ", " !!!!!!");

    const RewardTier& rewards = rewardTier(monster.tier);
    // Each roll is kept in the monster so that the message below shows exactly what the hero was
    // given. Gold is rolled before experience; swapping them would change both amounts for the
    // same dice sequence.
    monster.goldReward = roll(game, rewards.gold);
    hero.gold += monster.goldReward;
    monster.experienceReward = roll(game, rewards.experience);
    hero.experience += monster.experienceReward;

    beginMessage(console, 14);
    console.printInline(" Your reward is: ");
    console.printNumber(monster.goldReward);
    console.printLine(" gold pieces!");
    console.printInline(" Your experience points: ");
    console.printNumber(monster.experienceReward);
    console.lineEnd();
    pauseAfterChange(game);
    return CombatStep::FightOver;
}

void heroDeath(Game& game) {
    Console& console = game.console;
    beginMessage(console, 12);
    console.printLine(" You die from the blow!!!!!");
    beginMessage(console, 14);
    console.printLine(" Gave Over!!!");
    console.waitForEnter();
    // Must not return: this function is declared noreturn, and the dispatcher's next case is the
    // victory.
    quitGame(GameOver::HeroDied);
}

}  // namespace wyrm
