#pragma once

#include <memory>
#include <optional>
#include <string>

#include "play/play_game.hpp"
#include "play/replay_check.hpp"
#include "recording/file/recording_source.hpp"
#include "recording/recording_reader.hpp"
#include "session/session.hpp"

namespace wyrm {

// What the sessions share.

// The session's end for a game's outcome: the farewell stays on the screen.
[[nodiscard]] SessionEnd endOf(const GameOutcome& outcome);

// The line that tells a player how to go on with a game recorded to the
// file, when the way it ended leaves it to be continued, with the program
// named as it was started; empty otherwise.
[[nodiscard]] std::string howToGoOn(const GameOutcome& outcome, const std::string& program,
                                    const std::string& path);

// A file name as a shell reads it back: quoted where it needs quoting, any
// byte that is not printable ASCII written as \xHH inside $'...'.
[[nodiscard]] std::string shellWord(const std::string& text);

// A recording opened for reading, its header read and checked.
struct OpenRecording {
    std::unique_ptr<FileSource> source;
    std::unique_ptr<RecordingReader> reader;
};

// Opens the file and reads its header; throws SessionProblem. With
// `headerLater`, a pipe that holds nothing yet is left with no reader, for
// its header to be waited for once the watcher's terminal can be heard.
[[nodiscard]] OpenRecording openRecording(const std::string& path, bool headerLater = false);

// Reads the whole recording through, checking every line, then starts it
// again from the top (a pipe, read only once, is checked as it is played);
// throws SessionProblem.
void checkThrough(OpenRecording& recording, const std::string& path);

// A fault of the recording met while it plays, as one line naming the file.
[[nodiscard]] SessionProblem problemIn(const std::string& path, const BadRecording& problem);

}  // namespace wyrm
