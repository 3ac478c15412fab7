/*
 * Tests the conditions of table entries against the hero and pays out the effects of a find. holds
 * gives up at the first part that fails, reading abilities through score and the one-time flags
 * through flag; apply writes through that same flag lookup. apply itself looks at no condition, so
 * a caller must ask holds first, or a find is paid again.
 */
#include "world/conditions.hpp"

namespace wyrm {
namespace {

float score(const Player& player, Ability ability) {
    switch (ability) {
        case Ability::None:
            return 0;
        case Ability::Strength:
            return player.strength;
        case Ability::Intelligence:
            return player.intelligence;
        case Ability::Wisdom:
            return player.wisdom;
        case Ability::Dexterity:
            return player.dexterity;
    }
    return 0;
}

// The flag's place in the record; const when the record is.
template <typename Flags>
auto flag(Flags& flags, EventFlag which) -> decltype(&flags.foundHallwayBag) {
    switch (which) {
        case EventFlag::None:
            return nullptr;
        case EventFlag::HallwayBag:
            return &flags.foundHallwayBag;
        case EventFlag::GarbageGold:
            return &flags.foundGarbageGold;
        case EventFlag::LockGadget:
            return &flags.foundLockGadget;
    }
    return nullptr;
}

}  // namespace

bool holds(const Game& game, const Condition& condition) {
    const Player& player = game.player;
    if (!condition.className.empty() && player.className != condition.className) {
        return false;
    }
    if (condition.ability != Ability::None) {
        const float value = score(player, condition.ability);
        // The bounds are strict and compared as floats: with greaterThan 15, a score of 15 fails
        // and 16 passes.
        if (condition.greaterThan && !(value > static_cast<float>(*condition.greaterThan))) {
            return false;
        }
        if (condition.lessThan && !(value < static_cast<float>(*condition.lessThan))) {
            return false;
        }
    }
    if (condition.flagClear != EventFlag::None) {
        // Needs the None test above: flag returns null for None, and the result is dereferenced
        // here.
        if (*flag(game.flags, condition.flagClear)) {
            return false;
        }
    }
    return true;
}

void apply(Game& game, const Effects& effects) {
    game.player.gold += static_cast<float>(effects.gold);
    game.player.experience += static_cast<float>(effects.experience);
    // Null for EventFlag::None, so effects without a flag just pay.
    if (bool* found = flag(game.flags, effects.setFlag)) {
        *found = true;
    }
}

}  // namespace wyrm
