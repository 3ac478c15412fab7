#pragma once

#include <cstdint>
#include <string>

namespace wyrm {

// The recording of a game played in-process with seeded dice on the keys
// ("\x03" for Ctrl-C), as --record would write it; the keys come with no
// gaps between them.
[[nodiscard]] std::string recordedGame(std::uint64_t seed, const std::string& keys);

}  // namespace wyrm
