// The Mystic Candle: magic-point refills, fireball potions and the Mage's spells.
#include "hero/hero_classes.hpp"
#include "hero/standing_pause.hpp"
#include "services/business_menus.hpp"
#include "services/purchase_prompt.hpp"
#include "services/service_menu.hpp"
#include "services/spell_lessons.hpp"

namespace wyrm {

namespace {

// Those without magic are told so; a caster short of gold is sent back to
// the shop without a word. The refill is paid for even when it gives nothing.
void refillMagicPoints(Game& game, float price) {
    Console& console = game.console;
    Player& hero = game.player;
    // A refill fills the store up to what a new hero of the class has.
    const HeroClass* heroClass = heroClassNamed(hero.className);
    const bool caster = heroClass != nullptr && heroClass->magicPoints > 0;
    if (caster && !canAfford(hero.gold, price)) {
        return;
    }
    console.setColor(5);
    console.printLine();
    if (!caster) {
        console.printLine(" Sorry you must be a Mage or Cleric to gain Magic Points.");
    } else {
        hero.magicPoints = heroClass->magicPoints;
        hero.gold -= price;
        console.printLine(" Your body feels energized! You now have your max Magic Points back.");
    }
    pauseAfterChange(game);
}

void sellFireballPotion(Game& game, float price) {
    Console& console = game.console;
    Player& hero = game.player;
    hero.gold -= price;
    hero.fireballPotions += 1;
    console.setColor(14);
    console.printLine();
    console.printInline("You now have ");
    console.printNumber(hero.fireballPotions);
    console.printLine(" fireball potions.");
    pauseAfterChange(game);
}

}  // namespace

LocationId mysticCandleMenu(Game& game) {
    const auto* offer = chooseService(game, kHerbalistOffers);
    if (offer == nullptr) {
        return LocationId::MysticCandle;
    }
    switch (offer->service) {
        case HerbalistService::MagicPointRefill:
            refillMagicPoints(game, offer->price);
            break;
        case HerbalistService::MageSpells:
            return mageSpellsMenu(game);
        case HerbalistService::FireballPotion:
            sellFireballPotion(game, offer->price);
            break;
    }
    return LocationId::MysticCandle;
}

LocationId mageSpellsMenu(Game& game) {
    return studySpells(game, kMageSpells);
}

}  // namespace wyrm
