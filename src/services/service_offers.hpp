#pragma once

#include <array>
#include <string_view>

#include "console/menu_line.hpp"
#include "hero/hero_classes.hpp"
#include "services/offer_checks.hpp"
#include "services/purchase_prompt.hpp"
#include "state/player.hpp"

namespace wyrm {

// When a business takes the key of one of its services; any other time the
// key is ignored like every key the menu does not know.
enum class Admission {
    Always,     // the service itself decides what happens
    CanAfford,  // the gold covers the price
    AnyGold,    // the hero has any gold at all
    ClassOnly,  // only a hero of the offer's class
};

// One service of the temple or the herbalist: its key, its line on the
// business's screen, and what it does (one of the business's own services).
template <typename Service>
struct ServiceOffer {
    std::string_view key;
    std::string_view menuLine;
    Service service;
    Admission admission = Admission::Always;
    float price = 0;               // none when the line asks no price
    std::string_view className{};  // the class a ClassOnly service is for
};

enum class TempleService { Healing, HealingSpells, Donation, HealingPotion };

// The priest's services, in the order of his list.
inline constexpr std::array<ServiceOffer<TempleService>, 4> kTempleOffers{{
    {.key = "1",
     .menuLine = " 1) Healing [1] hit point...5gp",
     .service = TempleService::Healing,
     .admission = Admission::CanAfford,
     .price = 5},
    {.key = "2",
     .menuLine = " 2) Learn new Healing spell",
     .service = TempleService::HealingSpells,
     .admission = Admission::ClassOnly,
     .className = hero_class::kCleric},
    {.key = "3",
     .menuLine = " 3) Donate to the church",
     .service = TempleService::Donation,
     .admission = Admission::AnyGold},
    {.key = "4",
     .menuLine = " 4) Healing Potion...100gp",
     .service = TempleService::HealingPotion,
     .admission = Admission::CanAfford,
     .price = 100},
}};

enum class HerbalistService { MagicPointRefill, MageSpells, FireballPotion };

// The herbalist's services, in the order of her list. The refill is taken
// whatever the gold: it decides itself who gets it.
inline constexpr std::array<ServiceOffer<HerbalistService>, 3> kHerbalistOffers{{
    {.key = "1",
     .menuLine = " 1) Raise Magic Points to Max...40gp",
     .service = HerbalistService::MagicPointRefill,
     .price = 40},
    {.key = "2",
     .menuLine = " 2) Learn new Mage spells",
     .service = HerbalistService::MageSpells,
     .admission = Admission::ClassOnly,
     .className = hero_class::kMage},
    {.key = "3",
     .menuLine = " 3) Fireball Potion...250gp",
     .service = HerbalistService::FireballPotion,
     .admission = Admission::CanAfford,
     .price = 250},
}};

// True when the business takes the service's key from this hero now.
template <typename Service>
[[nodiscard]] bool admits(const Player& hero, const ServiceOffer<Service>& offer) {
    switch (offer.admission) {
        case Admission::Always:
            return true;
        case Admission::CanAfford:
            return canAfford(hero.gold, offer.price);
        case Admission::AnyGold:
            return hero.gold > 0;
        case Admission::ClassOnly:
            return hero.className == offer.className;
    }
    return false;
}

namespace service_checks {

// Each line names its key; a priced service asks its price on its line
// after three dots, and a line without a price belongs to a service that
// asks none; a class's service names a class of the game.
template <typename Service, std::size_t N>
constexpr bool linesMatchOffers(const std::array<ServiceOffer<Service>, N>& offers) {
    for (const ServiceOffer<Service>& offer : offers) {
        const bool priced = offer.price > 0;
        if (!menu_line::namesChoice(offer.menuLine, offer.key, "") ||
            (priced && !menu_line::asksPrice(offer.menuLine, "...", offer.price)) ||
            (!priced && (!menu_line::asksNoPrice(offer.menuLine) ||
                         offer.admission == Admission::CanAfford)) ||
            ((offer.admission == Admission::ClassOnly) != isHeroClassName(offer.className))) {
            return false;
        }
    }
    return true;
}

}  // namespace service_checks

static_assert(offer_checks::keysAreDistinct(kTempleOffers));
static_assert(offer_checks::keysAreDistinct(kHerbalistOffers));
static_assert(service_checks::linesMatchOffers(kTempleOffers));
static_assert(service_checks::linesMatchOffers(kHerbalistOffers));

}  // namespace wyrm
