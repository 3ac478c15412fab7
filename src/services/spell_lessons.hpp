#pragma once

#include <string_view>

#include "hero/hero_classes.hpp"
#include "state/game.hpp"
#include "state/location_id.hpp"

namespace wyrm {

// A teacher's list: the spells of one class, and the business the lesson
// ends at.
struct SpellList {
    std::string_view title;
    std::string_view className;
    LocationId business;
};

// The temple teaches its healers.
inline constexpr SpellList kHealingSpells{
    .title = "* HEALING SPELLS *",
    .className = hero_class::kCleric,
    .business = LocationId::HolyAltar,
};

// The herbalist teaches the Mage.
inline constexpr SpellList kMageSpells{
    .title = "* MAGE SPELLS *",
    .className = hero_class::kMage,
    .business = LocationId::MysticCandle,
};

// Shows the list on a cleared screen and waits for a spell the hero can pay
// for, or "0". A spell already known is taught, and paid for, again.
LocationId studySpells(Game& game, const SpellList& list);

}  // namespace wyrm
