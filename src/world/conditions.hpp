#pragma once

#include "state/game.hpp"
#include "world/location.hpp"

namespace wyrm {

// Whether the hero meets every part of the condition.
bool holds(const Game& game, const Condition& condition);

// Pays a find's gold and experience and marks it found.
void apply(Game& game, const Effects& effects);

}  // namespace wyrm
