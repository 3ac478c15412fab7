#pragma once

#include <string_view>

namespace wyrm {

// The command a key text gives: its letter in upper case, or the character
// itself if it is no letter; 0 for keys without a character (cursor and
// function keys), so they never act. Only A-Z are folded: the player's
// locale plays no part (a Turkish one would not fold "i" to "I").
[[nodiscard]] constexpr char commandKey(std::string_view key) {
    if (key.size() != 1) {
        return 0;
    }
    const char c = key[0];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace wyrm
