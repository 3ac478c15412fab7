#pragma once

#include <array>
#include <string_view>

#include "state/player.hpp"

namespace wyrm {

// The four classes' names, as the game shows them and compares them.
namespace hero_class {
inline constexpr std::string_view kFighter = "Fighter";
inline constexpr std::string_view kMage = "Mage";
inline constexpr std::string_view kCleric = "Cleric";
inline constexpr std::string_view kThief = "Thief";
}  // namespace hero_class

// What choosing a class gives a new hero: one point more in one ability
// score, and the magic points the spell casters start with (the herbalist
// fills the store up to the same).
struct HeroClass {
    std::string_view key;  // on the class menu
    std::string_view name;
    float Player::*bonusScore;
    float magicPoints;
};

// The Mage's bonus point goes to wisdom and the Cleric's to intelligence. It
// looks swapped, and it is the game's rule all the same: the scores a new
// hero shows and the finds that ask for a score (wisdom above 12 opens the
// prison cell's) depend on it, so it stays as the game has always had it.
inline constexpr std::array kHeroClasses{
    HeroClass{.key = "1",
              .name = hero_class::kFighter,
              .bonusScore = &Player::strength,
              .magicPoints = 0},
    HeroClass{
        .key = "2", .name = hero_class::kMage, .bonusScore = &Player::wisdom, .magicPoints = 12},
    HeroClass{.key = "3",
              .name = hero_class::kCleric,
              .bonusScore = &Player::intelligence,
              .magicPoints = 8},
    HeroClass{
        .key = "4", .name = hero_class::kThief, .bonusScore = &Player::dexterity, .magicPoints = 0},
};

// True when the name is one of the four classes' (for the checks the build
// makes of the game's tables).
[[nodiscard]] constexpr bool isHeroClassName(std::string_view name) {
    for (const HeroClass& heroClass : kHeroClasses) {
        if (heroClass.name == name) {
            return true;
        }
    }
    return false;
}

// The class of that name, or nothing.
[[nodiscard]] inline const HeroClass* heroClassNamed(std::string_view name) {
    for (const HeroClass& heroClass : kHeroClasses) {
        if (heroClass.name == name) {
            return &heroClass;
        }
    }
    return nullptr;
}

}  // namespace wyrm
