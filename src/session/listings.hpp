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

}  // namespace wyrm
