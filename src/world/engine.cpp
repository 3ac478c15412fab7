#include "world/engine.hpp"

namespace wyrm {

// The town and the dungeon are still to be built: the walk ends at once.
LocationId runLocation(Game& game, LocationId /*id*/) {
    quitGame(game);
}

void runWorld(Game& game, LocationId start) {
    for (LocationId next = start;;) {
        next = runLocation(game, next);
    }
}

}  // namespace wyrm
