#pragma once

#include <string>

#include "state/player.hpp"

namespace wyrm {

// Where the hero stands, in words, for a player who hears the game rather
// than sees it: "Ann: 12 hit points, 0 magic points, 30 gold".
[[nodiscard]] std::string statusWords(const Player& hero);

// A figure as it is said: the number's text without the blanks around it.
[[nodiscard]] std::string figureWords(float value);

}  // namespace wyrm
