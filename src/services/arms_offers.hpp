#pragma once

#include <array>
#include <string_view>

#include "console/menu_line.hpp"
#include "services/offer_checks.hpp"

namespace wyrm {

// Who may carry an item.
enum class ClassRule {
    AnyClass,
    NotMage,      // too heavy for a Mage
    FighterOnly,  // too heavy for anyone but a Fighter
};

// One item of an arms business. `strength` is what the item gives the hero:
// the armour rating for armour, the damage of a hit for a weapon.
struct ArmsOffer {
    std::string_view key;
    std::string_view name;
    std::string_view menuLine;  // on the business's screen: key, name and price
    float price;
    float strength;
    ClassRule rule = ClassRule::AnyClass;
};

// The dwarf's armour, in the order of his list.
inline constexpr std::array kArmorOffers{
    ArmsOffer{.key = "1",
              .name = "Padding Armor",
              .menuLine = " 1) Padding Armor...180gp",
              .price = 180,
              .strength = 1},
    ArmsOffer{.key = "2",
              .name = "Leather Armor",
              .menuLine = " 2) Leather Armor...220gp",
              .price = 220,
              .strength = 2},
    ArmsOffer{.key = "3",
              .name = "Chain Mail",
              .menuLine = " 3) Chain Mail...550gp",
              .price = 550,
              .strength = 3},
    ArmsOffer{.key = "4",
              .name = "Plate Mail",
              .menuLine = " 4) Plate Mail...1000gp",
              .price = 1000,
              .strength = 4},
};

// The smith's weapons, in the order of his list.
inline constexpr std::array kWeaponOffers{
    ArmsOffer{
        .key = "1", .name = "Dagger", .menuLine = " 1) Dagger...50gp", .price = 50, .strength = 3},
    ArmsOffer{.key = "2",
              .name = "Short Sword",
              .menuLine = " 2) Short Sword...135gp",
              .price = 135,
              .strength = 5},
    ArmsOffer{.key = "3",
              .name = "Battle Axe",
              .menuLine = " 3) Battle Axe...350gp",
              .price = 350,
              .strength = 7},
    ArmsOffer{.key = "4",
              .name = "Long Sword",
              .menuLine = " 4) Long Sword...565gp",
              .price = 565,
              .strength = 9,
              .rule = ClassRule::NotMage},
    ArmsOffer{.key = "5",
              .name = "Great Sword",
              .menuLine = " 5) Great Sword...980gp",
              .price = 980,
              .strength = 11,
              .rule = ClassRule::FighterOnly},
};

namespace arms_checks {

// Every list offers better goods for more gold.
template <std::size_t N>
constexpr bool risesInPriceAndStrength(const std::array<ArmsOffer, N>& offers) {
    for (std::size_t i = 1; i < N; ++i) {
        if (offers[i].price <= offers[i - 1].price ||
            offers[i].strength <= offers[i - 1].strength) {
            return false;
        }
    }
    return true;
}

// Each line on the screen names its offer's key and item and asks its price.
template <std::size_t N>
constexpr bool linesMatchOffers(const std::array<ArmsOffer, N>& offers) {
    for (const ArmsOffer& offer : offers) {
        if (!menu_line::offersItem(offer.menuLine, offer.key, offer.name, "...", offer.price)) {
            return false;
        }
    }
    return true;
}

}  // namespace arms_checks

static_assert(arms_checks::risesInPriceAndStrength(kArmorOffers));
static_assert(arms_checks::risesInPriceAndStrength(kWeaponOffers));
static_assert(offer_checks::keysAreDistinct(kArmorOffers));
static_assert(offer_checks::keysAreDistinct(kWeaponOffers));
static_assert(arms_checks::linesMatchOffers(kArmorOffers));
static_assert(arms_checks::linesMatchOffers(kWeaponOffers));

}  // namespace wyrm
