#pragma once

#include <array>
#include <string_view>

#include "state/game.hpp"
#include "state/location_id.hpp"
#include "state/player.hpp"

namespace wyrm {

// One spell a teacher offers: the key, the line of the list, the price and
// the hero's flag it sets.
struct SpellLesson {
    std::string_view key;
    std::string_view line;
    float price;
    bool KnownSpells::*spell;
};

// A teacher's list of three spells and the business the lesson ends at.
struct SpellList {
    std::string_view title;
    std::array<SpellLesson, 3> lessons;
    LocationId business;
};

// The temple teaches its healers; the lines are indented by five.
inline constexpr SpellList kHealingSpells{
    .title = "* HEALING SPELLS *",
    .lessons = {{
        {.key = "1",
         .line = "     1) Major Wounds Heal (+5 hp)....100gp",
         .price = 100,
         .spell = &KnownSpells::majorWoundsHeal},
        {.key = "2",
         .line = "     2) Heal All....350gp",
         .price = 350,
         .spell = &KnownSpells::healAll},
        {.key = "3",
         .line = "     3) Turn Undead....500gp",
         .price = 500,
         .spell = &KnownSpells::turnUndead},
    }},
    .business = LocationId::HolyAltar,
};

// The herbalist teaches the Mage; her lines are indented by one.
inline constexpr SpellList kMageSpells{
    .title = "* MAGE SPELLS *",
    .lessons = {{
        {.key = "1",
         .line = " 1) Magic Missile....100gp",
         .price = 100,
         .spell = &KnownSpells::magicMissile},
        {.key = "2",
         .line = " 2) Lighting Bolt....300gp",
         .price = 300,
         .spell = &KnownSpells::lightningBolt},
        {.key = "3",
         .line = " 3) Fireball....500gp",
         .price = 500,
         .spell = &KnownSpells::fireball},
    }},
    .business = LocationId::MysticCandle,
};

// Shows the list on a cleared screen and waits for a spell the hero can pay
// for, or "0". A spell already known is taught, and paid for, again.
LocationId studySpells(Game& game, const SpellList& list);

}  // namespace wyrm
