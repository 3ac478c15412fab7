#pragma once

#include <array>
#include <string_view>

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
    float price;
    float strength;
    ClassRule rule = ClassRule::AnyClass;
};

// The dwarf's armour, in the order of his list.
inline constexpr std::array kArmorOffers{
    ArmsOffer{.key = "1", .name = "Padding Armor", .price = 180, .strength = 1},
    ArmsOffer{.key = "2", .name = "Leather Armor", .price = 220, .strength = 2},
    ArmsOffer{.key = "3", .name = "Chain Mail", .price = 550, .strength = 3},
    ArmsOffer{.key = "4", .name = "Plate Mail", .price = 1000, .strength = 4},
};

// The smith's weapons, in the order of his list.
inline constexpr std::array kWeaponOffers{
    ArmsOffer{.key = "1", .name = "Dagger", .price = 50, .strength = 3},
    ArmsOffer{.key = "2", .name = "Short Sword", .price = 135, .strength = 5},
    ArmsOffer{.key = "3", .name = "Battle Axe", .price = 350, .strength = 7},
    ArmsOffer{
        .key = "4", .name = "Long Sword", .price = 565, .strength = 9, .rule = ClassRule::NotMage},
    ArmsOffer{.key = "5",
              .name = "Great Sword",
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

// Each offer has a key of its own, and none of them is "0", which leaves.
template <std::size_t N>
constexpr bool keysAreDistinct(const std::array<ArmsOffer, N>& offers) {
    for (std::size_t i = 0; i < N; ++i) {
        if (offers[i].key == "0") {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (offers[j].key == offers[i].key) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace arms_checks

static_assert(arms_checks::risesInPriceAndStrength(kArmorOffers));
static_assert(arms_checks::risesInPriceAndStrength(kWeaponOffers));
static_assert(arms_checks::keysAreDistinct(kArmorOffers));
static_assert(arms_checks::keysAreDistinct(kWeaponOffers));

}  // namespace wyrm
