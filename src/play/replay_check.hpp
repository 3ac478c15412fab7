#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "play/play_game.hpp"
#include "recording/recording_reader.hpp"

namespace wyrm {

// The outcome of a check of a recording (--verify): the exit status and
// the line that says why.
struct Verdict {
    int status = 0;
    std::string line;
};

// A recording played through without a terminal, at full speed, and what
// came of it.
struct ReplayCheck {
    Verdict verdict;  // as --verify says it
    GameOutcome outcome;
    std::optional<RecordedEvent> lastTaken;  // the last event the game took
    std::size_t eventsPlayed = 0;
    std::uint64_t endOffset = 0;  // where the events end in the recording
};

// Plays the recording from its reader (its header read) to its end. `name`
// (a file's path, or what the page calls its game) begins every line.
[[nodiscard]] ReplayCheck checkReplay(RecordingReader& reader, const std::string& name);

// " (recorded by wyrmdelve X, this is Y)" for another version's recording,
// so that a reason says where the rules may have changed.
[[nodiscard]] std::string versionsNote(const RecordingReader& reader);

// A fault of the recording as one line naming it: a source that cannot be
// read names itself already.
[[nodiscard]] std::string faultIn(const std::string& name, const BadRecording& problem);

}  // namespace wyrm
