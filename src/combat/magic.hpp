#pragma once

#include "combat/combat.hpp"

namespace wyrm {

// The U command: drink a healing potion or throw a fireball potion.
CombatStep useItem(Game& game);
// The C command: a Cleric's or a Mage's learned spell, paid in magic points.
CombatStep castSpell(Game& game);

}  // namespace wyrm
