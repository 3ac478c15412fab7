#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "recording/recording_sink.hpp"

namespace wyrm {

// A player's share of a lobby's server, set by its keeper in DIR/lobby.conf:
//
//   disk-per-player = 200     (megabytes of recordings a player keeps)
//   games-per-player = 2000   (games a player keeps)
//
// so that no one player's games fill the disk that others' games, and
// everything else on the host, need.
struct PlayerShare {
    std::uint64_t bytes = 200ULL * 1024 * 1024;
    std::size_t games = 2000;
};

// The share DIR/lobby.conf sets; the defaults for what it does not set
// (and when there is no such file). Lines it does not know are passed over.
[[nodiscard]] PlayerShare shareIn(const std::string& dir);

// A recording that may take `room` bytes more: the line that would pass
// it is not written, and the game is cut there, cleanly, with one line
// (RecordingUnwritable) for the player; it can be continued once room is
// made, from its last whole line.
class SinkWithin : public RecordingSink {
  public:
    SinkWithin(RecordingSink& sink, std::uint64_t room) : sink_(sink), room_(room) {}

    void writeLine(std::string_view line) override;

  private:
    RecordingSink& sink_;
    std::uint64_t room_;
};

}  // namespace wyrm
