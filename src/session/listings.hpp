#pragma once

#include <string>

#include "session/command_line.hpp"

namespace wyrm {

// A list printed instead of a game: the kept games (--games) or the hall of
// heroes (--hall [DIR]).
struct Listing {
    int status = 0;
    std::string text;  // ends with a newline
    OutputStream stream = OutputStream::Standard;
};

[[nodiscard]] Listing listingFor(const PlayOptions& options);

// What is said on standard error before a list of a lobby's games: the
// lines of its settings that the lobby passes over, for its keeper to mend.
[[nodiscard]] std::string settingsNotes(const PlayOptions& options);

}  // namespace wyrm
