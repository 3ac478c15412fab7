// The Mystic Candle: magic-point refills, fireball potions and the Mage's spells.
#include <array>
#include <string_view>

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

// The magic points a refill gives; the same as a new hero of the class has.
struct MagicStore {
    std::string_view className;
    float magicPoints;
};

constexpr std::array kMagicStores{
    MagicStore{.className = "Mage", .magicPoints = 12},
    MagicStore{.className = "Cleric", .magicPoints = 8},
};

const MagicStore* magicStoreOf(const std::string& className) {
    for (const MagicStore& store : kMagicStores) {
        if (store.className == className) {
            return &store;
        }
    }
    return nullptr;
}

enum class HerbalistService { Refill, Spells, FireballPotion, Leave };

// "1" is taken whatever the gold: the refill decides itself.
HerbalistService chooseService(Game& game) {
    const Player& hero = game.player;
    for (;;) {
        const std::string key = game.console.pollKey();
        if (key == "1") {
            return HerbalistService::Refill;
        }
        if (key == "2" && hero.className == "Mage") {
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
    const MagicStore* store = magicStoreOf(hero.className);
    if (store != nullptr && !canAfford(hero.gold, kHerbalistPrices.refill)) {
        return;
    }
    console.setColor(5);
    console.printLine();
    if (store == nullptr) {
        console.printLine(" Sorry you must be a Mage or Cleric to gain Magic Points.");
    } else {
        hero.magicPoints = store->magicPoints;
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
