#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/play_game.hpp"
#include "recording/recording_reader.hpp"
#include "session/session.hpp"

namespace wyrm {

// A recording played through without a terminal, at full speed, and what
// came of it.
struct ReplayCheck {
    Verdict verdict;  // as --verify says it
    GameOutcome outcome;
    std::optional<RecordedEvent> lastTaken;  // the last event the game took
    std::size_t eventsPlayed = 0;
    std::uint64_t endOffset = 0;  // where the events end in the file
};

// Plays the recording from its reader (its header read) to its end.
[[nodiscard]] ReplayCheck checkReplay(RecordingReader& reader, const std::string& path);

}  // namespace wyrm
