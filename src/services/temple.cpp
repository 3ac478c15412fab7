// The Holy Altar: healing, donations, healing potions and the Cleric's spells.
#include "hero/healing.hpp"
#include "hero/standing_pause.hpp"
#include "services/business_menus.hpp"
#include "services/service_menu.hpp"
#include "services/spell_lessons.hpp"

namespace wyrm {

namespace {

void sellPotion(Game& game, float price) {
    Console& console = game.console;
    Player& hero = game.player;
    hero.gold -= price;
    hero.healingPotions += 1;
    console.setColor(14);
    console.printLine();
    console.printInline(" You now have ");
    console.printNumber(hero.healingPotions);
    console.printLine(" healing potions.");
    pauseAfterChange(game);
}

// The blessing is paid for even when it cannot heal.
void heal(Game& game, float price) {
    Console& console = game.console;
    Player& hero = game.player;
    hero.gold -= price;
    healOnePoint(hero);
    console.setColor(14);
    console.printLine();
    console.printInline(" You are blessed my son, your hit points now show HP:");
    console.printNumber(hero.hitPoints);
    console.printLine("  May god speed in thy quest.");
    pauseAfterChange(game);
}

// Only a whole amount of 0 or more is taken, so the church never pays the
// hero and the gold stays whole; more than the hero has takes it all.
void takeDonation(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    const float amount = console.readNumber("Enter the amount: ", NumberRule::WholeNotNegative);
    hero.gold -= amount;
    if (hero.gold < 0) {
        hero.gold = 0;
    }
    console.setColor(14);
    console.printLine();
    console.printLine(" Thank you my son. The church needs all the help it can get.");
    pauseAfterChange(game);
}

}  // namespace

LocationId holyAltarMenu(Game& game) {
    const auto* offer = chooseService(game, kTempleOffers);
    if (offer == nullptr) {
        return LocationId::HolyAltar;
    }
    switch (offer->service) {
        case TempleService::HealingPotion:
            sellPotion(game, offer->price);
            break;
        case TempleService::Healing:
            heal(game, offer->price);
            break;
        case TempleService::HealingSpells:
            return healingSpellsMenu(game);
        case TempleService::Donation:
            takeDonation(game);
            break;
    }
    return LocationId::HolyAltar;
}

LocationId healingSpellsMenu(Game& game) {
    return studySpells(game, kHealingSpells);
}

}  // namespace wyrm
