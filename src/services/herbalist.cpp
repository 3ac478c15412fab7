// The Mystic Candle: magic-point refills, fireball potions and the Mage's spells.
#include <array>
#include <string_view>

#include "hero/hero_classes.hpp"
#include "services/business_menus.hpp"
#include "services/purchase_prompt.hpp"
#include "services/spell_lessons.hpp"

namespace wyrm {

namespace {

struct HerbalistPrices {
    float refill;  // magic points back to the class's full store
    float fireballPotion;
};

constexpr HerbalistPrices kHerbalistPrices{.refill = 40, .fireballPotion = 250};

enum class HerbalistService { Refill, Spells, FireballPotion, Leave };

// "1" is taken whatever the gold: the refill decides itself.
HerbalistService chooseService(Game& game) {
    const Player& hero = game.player;
    for (;;) {
        const std::string key = game.console.pollKey();
        if (key == "1") {
            return HerbalistService::Refill;
        }
        if (key == "2" && hero.className == hero_class::kMage) {
            return HerbalistService::Spells;
        }
        if (key == "3" && canAfford(hero.gold, kHerbalistPrices.fireballPotion)) {
            return HerbalistService::FireballPotion;
        }
        if (key == "0") {
            return HerbalistService::Leave;
        }
    }
}

// Those without magic are told so; a caster short of gold is sent back to
// the shop without a word. The refill is paid for even when it gives nothing.
void refillMagicPoints(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    // A refill fills the store up to what a new hero of the class has.
    const HeroClass* heroClass = heroClassNamed(hero.className);
    const bool caster = heroClass != nullptr && heroClass->magicPoints > 0;
    if (caster && !canAfford(hero.gold, kHerbalistPrices.refill)) {
        return;
    }
    console.setColor(5);
    console.printLine();
    if (!caster) {
        console.printLine(" Sorry you must be a Mage or Cleric to gain Magic Points.");
    } else {
        hero.magicPoints = heroClass->magicPoints;
        hero.gold -= kHerbalistPrices.refill;
        console.printLine(" Your body feels energized! You now have your max Magic Points back.");
    }
    console.waitForEnter();
}

void sellFireballPotion(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    hero.gold -= kHerbalistPrices.fireballPotion;
    hero.fireballPotions += 1;
    console.setColor(14);
    console.printLine();
    console.printInline("You now have ");
    console.printNumber(hero.fireballPotions);
    console.printLine(" fireball potions.");
    console.waitForEnter();
}

}  // namespace

LocationId mysticCandleMenu(Game& game) {
    purchasePrompt(game.console);
    switch (chooseService(game)) {
        case HerbalistService::Refill:
            refillMagicPoints(game);
            break;
        case HerbalistService::Spells:
            return mageSpellsMenu(game);
        case HerbalistService::FireballPotion:
            sellFireballPotion(game);
            break;
        case HerbalistService::Leave:
            break;
    }
    return LocationId::MysticCandle;
}

LocationId mageSpellsMenu(Game& game) {
    return studySpells(game, kMageSpells);
}

}  // namespace wyrm
