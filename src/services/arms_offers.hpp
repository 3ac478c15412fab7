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

// The order in which each business looks at a pressed key; "0" leaves.
inline constexpr std::array<std::string_view, 5> kArmorKeyOrder{"1", "2", "3", "4", "0"};
inline constexpr std::array<std::string_view, 6> kWeaponKeyOrder{"2", "3", "4", "5", "0", "1"};

namespace arms_checks {

// Every list offers better goods for more gold, and every key of a list is
// looked at exactly once.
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

template <std::size_t N, std::size_t K>
constexpr bool coversEveryKeyOnce(const std::array<ArmsOffer, N>& offers,
                                  const std::array<std::string_view, K>& order) {
    if (K != N + 1) {
        return false;
    }
    int leaves = 0;
    for (std::string_view key : order) {
        int matches = key == "0" ? 1 : 0;
        leaves += matches;
        for (const ArmsOffer& offer : offers) {
            matches += offer.key == key ? 1 : 0;
        }
        if (matches != 1) {
            return false;
        }
    }
    return leaves == 1;
}

}  // namespace arms_checks

static_assert(arms_checks::risesInPriceAndStrength(kArmorOffers));
static_assert(arms_checks::risesInPriceAndStrength(kWeaponOffers));
static_assert(arms_checks::coversEveryKeyOnce(kArmorOffers, kArmorKeyOrder));
static_assert(arms_checks::coversEveryKeyOnce(kWeaponOffers, kWeaponKeyOrder));

}  // namespace wyrm
