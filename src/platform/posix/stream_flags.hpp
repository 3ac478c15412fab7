#pragma once

#include <array>

namespace wyrm {

// The file status flags (as fcntl F_GETFL gives them) of standard input and
// output, in that order; -1 where they could not be read.
using StreamFlags = std::array<int, 2>;
[[nodiscard]] StreamFlags streamFlags();
// Sets them, leaving those of -1 alone. Safe in a signal handler.
void setStreamFlags(const StreamFlags& flags);

}  // namespace wyrm
