#pragma once

#include "platform/frame.hpp"
#include "platform/terminal.hpp"

namespace wyrm {

// The player's own terminal, taken over by the program (as the full screen
// or as plain text) and given back as it was found when the game ends.
class PlayerTerminal : public Terminal {
  public:
    // Gives the terminal back as it was found.
    virtual void close() = 0;
    // Gives the terminal back with the frame left on it, so the farewell
    // stays where the player saw it after the program has ended.
    virtual void closeLeaving(const Frame& frame) = 0;
};

}  // namespace wyrm
