#pragma once

#include <cstdint>
#include <functional>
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

// Runs `replay`, a game played from the reader's recording, and gives the
// one line that says what went wrong when it parted from the recording
// (with the versions note: the rules may have changed) or met a fault of
// the recording; nothing when it ran through. Anything else passes on.
[[nodiscard]] std::optional<std::string> replayFailure(const std::function<void()>& replay,
                                                       const std::string& name,
                                                       const RecordingReader& reader);

// " (recorded by wyrmdelve X, this is Y)" for another version's recording,
// so that a reason says where the rules may have changed.
[[nodiscard]] std::string versionsNote(const RecordingReader& reader);

// A fault of the recording as one line naming it: a source that cannot be
// read names itself already.
[[nodiscard]] std::string faultIn(const std::string& name, const BadRecording& problem);

}  // namespace wyrm
