#pragma once

#include <cstddef>
#include <string_view>

namespace wyrm {

// The longest name a server's configuration may give a player.
inline constexpr std::size_t kLongestPlayerName = 32;

// Whether a player's name, as the server's configuration gives it, may name
// the player's folder: 1 to 32 ASCII letters, digits, '-' and '_', so that
// no name reaches outside the lobby's folder (no '/', no "..", no leading
// dot) nor means anything to a shell.
[[nodiscard]] constexpr bool acceptablePlayerName(std::string_view name) {
    if (name.empty() || name.size() > kLongestPlayerName) {
        return false;
    }
    for (const char c : name) {
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fits) {
            return false;
        }
    }
    return true;
}

}  // namespace wyrm
