#pragma once

#include <string>
#include <vector>

#include "platform/frame.hpp"

namespace wyrm {

// Whether a terminal of this size shows the game's whole screen.
[[nodiscard]] inline bool fitsTheGame(int columns, int rows) {
    return columns >= kColumns && rows >= kRows;
}

// What a terminal too small for the game shows instead: the size it needs
// and the size it has, in as many lines as fit the given size (each line at
// most `columns` characters, at most `rows` lines; at least one character
// on a 1x1 terminal).
[[nodiscard]] std::vector<std::string> sizeNotice(int columns, int rows);

}  // namespace wyrm
