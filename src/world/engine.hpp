#pragma once

#include "state/game.hpp"
#include "state/location_id.hpp"

namespace wyrm {

// Enters a location once (entry step, screen, commands) and returns the
// location to enter next.
LocationId runLocation(Game& game, LocationId id);

// Runs locations one after the other, from the given one, until the game ends.
[[noreturn]] void runWorld(Game& game, LocationId start);

}  // namespace wyrm
