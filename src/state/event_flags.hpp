#pragma once

namespace wyrm {

// The dungeon's one-time finds; each is made once per game.
struct EventFlags {
    bool foundHallwayBag = false;
    bool foundGarbageGold = false;
    bool foundLockGadget = false;
};

}  // namespace wyrm
