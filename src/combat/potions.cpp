// The U command: the two potions sold in the town.
#include <array>
#include <string_view>

#include "combat/magic.hpp"
#include "combat/messages.hpp"
#include "console/key_choice.hpp"
#include "console/menu_line.hpp"

namespace wyrm {

namespace {

CombatStep drinkHealingPotion(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    if (hero.healingPotions < 1) {
        hero.healingPotions = 0;
        beginMessage(console, 4);
        console.printLine(" You don't have any healing potions!");
    } else {
        hero.healingPotions -= 1;
        hero.hitPoints = hero.maxHitPoints;
        beginMessage(console, 11);
        console.printLine(" A flash of blue light surrounds your body... you are refreshed...");
    }
    return CombatStep::ResumeCombat;
}

CombatStep throwFireballPotion(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    if (hero.fireballPotions < 1) {
        hero.fireballPotions = 0;
        beginMessage(console, 4);
        console.printLine(" You don't have any fireball potions!");
        return CombatStep::ResumeCombat;
    }
    hero.fireballPotions -= 1;
    beginMessage(console, 12);
    sayAboutMonster(game, " You throw the potion down breaking it. It engulfs the ",
                    " for 20 points of damage!");
    game.monster.hitPoints -= 20;
    // A potion catches the monster off guard: it does not strike back, and
    // when it dies the victory follows without a pause.
    return game.monster.hitPoints < 1 ? CombatStep::CombatVictory : CombatStep::ResumeCombat;
}

}  // namespace

CombatStep useItem(Game& game) {
    struct Potion {
        std::string_view key;
        std::string_view line;
        CombatStep (*use)(Game&);
    };
    constexpr std::array<Potion, 2> kPotions{{
        {.key = "1", .line = " 1) Healing", .use = drinkHealingPotion},
        {.key = "2", .line = " 2) Fireball", .use = throwFireballPotion},
    }};
    static_assert(menu_line::namesChoice(kPotions[0].line, kPotions[0].key, "") &&
                  menu_line::namesChoice(kPotions[1].line, kPotions[1].key, ""));
    Console& console = game.console;
    beginMessage(console, 3);
    console.printLine(" Which do you wish to use:");
    for (const Potion& potion : kPotions) {
        console.printLine(potion.line);
    }
    // The menu has no way out: a potion must be chosen.
    return waitForChoice(console, kPotions, kAnyChoice)->use(game);
}

}  // namespace wyrm
