#pragma once

#include <cstddef>
#include <string_view>

namespace wyrm {

// The longest name a server's configuration may give a player.
inline constexpr std::size_t kLongestPlayerName = 32;

// Whether a player's name, as the server's configuration gives it, may name
// the player's folder: 1 to 32 ASCII letters, digits, '-' and '_', the first
// a letter or a digit, so that no name reaches outside the lobby's folder
// (no '/', no "..", no leading dot), means anything to a shell, or reads as
// an option to the tools an admin runs on the folder (a leading '-').
[[nodiscard]] constexpr bool acceptablePlayerName(std::string_view name) {
    if (name.empty() || name.size() > kLongestPlayerName) {
        return false;
    }
    const auto alphanumeric = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    if (!alphanumeric(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!alphanumeric(c) && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

}  // namespace wyrm
