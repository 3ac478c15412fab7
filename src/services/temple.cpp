// The Holy Altar: healing, donations, healing potions and the Cleric's spells.
#include "hero/healing.hpp"
#include "hero/hero_classes.hpp"
#include "services/business_menus.hpp"
#include "services/purchase_prompt.hpp"
#include "services/spell_lessons.hpp"

namespace wyrm {

namespace {

struct TemplePrices {
    float healing;  // one hit point
    float potion;
};

constexpr TemplePrices kTemplePrices{.healing = 5, .potion = 100};

enum class TempleService { Potion, Healing, Spells, Donation, Leave };

// The keys in the order the priest looks at them.
TempleService chooseService(Game& game) {
    const Player& hero = game.player;
    for (;;) {
        const std::string key = game.console.pollKey();
        if (key == "4" && canAfford(hero.gold, kTemplePrices.potion)) {
            return TempleService::Potion;
        }
        if (key == "1" && canAfford(hero.gold, kTemplePrices.healing)) {
            return TempleService::Healing;
        }
        if (key == "2" && hero.className == hero_class::kCleric) {
            return TempleService::Spells;
        }
        if (key == "3" && hero.gold > 0) {
            return TempleService::Donation;
        }
        if (key == "0") {
            return TempleService::Leave;
        }
    }
}

void sellPotion(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    hero.gold -= kTemplePrices.potion;
    hero.healingPotions += 1;
    console.setColor(14);
    console.printLine();
    console.printInline(" You now have ");
    console.printNumber(hero.healingPotions);
    console.printLine(" healing potions.");
    console.waitForEnter();
}

// The blessing is paid for even when it cannot heal.
void heal(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    hero.gold -= kTemplePrices.healing;
    healOnePoint(hero);
    console.setColor(14);
    console.printLine();
    console.printInline(" You are blessed my son, your hit points now show HP:");
    console.printNumber(hero.hitPoints);
    console.printLine("  May god speed in thy quest.");
    console.waitForEnter();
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
    console.waitForEnter();
}

}  // namespace

LocationId holyAltarMenu(Game& game) {
    purchasePrompt(game.console);
    switch (chooseService(game)) {
        case TempleService::Potion:
            sellPotion(game);
            break;
        case TempleService::Healing:
            heal(game);
            break;
        case TempleService::Spells:
            return healingSpellsMenu(game);
        case TempleService::Donation:
            takeDonation(game);
            break;
        case TempleService::Leave:
            break;
    }
    return LocationId::HolyAltar;
}

LocationId healingSpellsMenu(Game& game) {
    return studySpells(game, kHealingSpells);
}

}  // namespace wyrm
