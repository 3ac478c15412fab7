#pragma once

#include <string>
#include <string_view>

namespace wyrm {

// A place's legend of keys ("(N,S,I,L,H-help)") in words, for a player who
// hears the game: what each key does ("N north, S south, I inventory, L
// look, H help") and the ways on ("north, south").
struct LegendWords {
    std::string keys;
    std::string exits;
};

[[nodiscard]] LegendWords legendWords(std::string_view legend);

}  // namespace wyrm
