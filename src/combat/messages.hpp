#pragma once

#include <string_view>

#include "state/game.hpp"

namespace wyrm {

// Every message of a fight stands below what is already on the screen,
// after a blank row, in a colour of its own.
void beginMessage(Console& console, int colour);

// A row about the monster: the text before its name, the name, the text
// after it; the row then ends.
void sayAboutMonster(Game& game, std::string_view before, std::string_view after);

}  // namespace wyrm
