// The Armor Shop and the Weapon Shop.
#include <span>
#include <string>

#include "console/key_choice.hpp"
#include "hero/hero_classes.hpp"
#include "hero/standing_pause.hpp"
#include "services/arms_offers.hpp"
#include "services/business_menus.hpp"
#include "services/purchase_prompt.hpp"

namespace wyrm {

namespace {

// Waits until the player picks an offer the hero can pay for, or "0" (no
// offer). Every other key, and an offer beyond the hero's gold, is ignored.
const ArmsOffer* chooseOffer(Game& game, std::span<const ArmsOffer> offers) {
    const float gold = game.player.gold;
    return waitForChoice(
        game.console, offers,
        [gold](const ArmsOffer& offer) { return canAfford(gold, offer.price); }, "0");
}

bool mayCarry(const std::string& className, ClassRule rule) {
    switch (rule) {
        case ClassRule::AnyClass:
            return true;
        case ClassRule::NotMage:
            return className != hero_class::kMage;
        case ClassRule::FighterOnly:
            return className == hero_class::kFighter;
    }
    return false;
}

}  // namespace

LocationId armorShopMenu(Game& game) {
    Console& console = game.console;
    purchasePrompt(console);
    const ArmsOffer* offer = chooseOffer(game, kArmorOffers);
    if (offer == nullptr) {
        return LocationId::ArmorShop;
    }
    Player& hero = game.player;
    hero.gold -= offer->price;
    hero.armorName = offer->name;
    hero.armorRating = offer->strength;
    // The thanks stay in the prompt's brown.
    console.printLine();
    console.printLine(" Thank you! I hope your new armor saves your hide!");
    pauseAfterChange(game);
    return LocationId::ArmorShop;
}

LocationId weaponShopMenu(Game& game) {
    Console& console = game.console;
    purchasePrompt(console);
    const ArmsOffer* offer = chooseOffer(game, kWeaponOffers);
    if (offer == nullptr) {
        return LocationId::WeaponShop;
    }
    Player& hero = game.player;
    console.setColor(5);
    console.printLine();
    // The class is looked at only once the gold is there: a hero who cannot
    // pay is simply not answered.
    if (!mayCarry(hero.className, offer->rule)) {
        console.printLine(" Sorry but this weapon is too heavy for you.");
    } else {
        hero.gold -= offer->price;
        hero.weaponName = offer->name;
        hero.weaponDamage = offer->strength;
        console.printInline(" Thanks.. Hope your blade never dulls.... Enjoy your new ");
        console.printInline(hero.weaponName);
        console.printLine("!");
    }
    pauseAfterChange(game);
    return LocationId::WeaponShop;
}

}  // namespace wyrm
