#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/frame.hpp"
#include "platform/terminal.hpp"
#include "recording/file/recording_file.hpp"
#include "session/command_line.hpp"

namespace wyrm {

// Thrown when what the options ask for cannot be prepared (a recording that
// cannot be written or read); the message is one line.
class SessionProblem : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a game on the player's terminal ended, and what is left to do.
struct SessionEnd {
    int status = 0;
    std::string problem;         // a line for standard error, if any
    std::optional<Frame> leave;  // the screen to leave on the terminal (the farewell)
};

// The outcome of --verify: the exit status and the line that says why.
struct Verdict {
    int status = 0;
    std::string line;
};

// One run of the program as its options ask: a plain game, a recorded one,
// a replay on the terminal, or a replay checked without one.
class Session {
  public:
    // Prepares everything before the terminal is touched: creates the
    // recording to write, or reads the one to replay. Throws SessionProblem.
    explicit Session(PlayOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Plays on the player's terminal until the game ends.
    SessionEnd play(Terminal& terminal);
    // Replays the recording at full speed with no terminal and compares.
    [[nodiscard]] Verdict verify();
    // The game never started: a recording created for it is removed.
    void abandon();

  private:
    SessionEnd record(Terminal& terminal);
    SessionEnd watchReplay(Terminal& terminal);

    PlayOptions options_;
    std::unique_ptr<RecordingFile> recordingFile_;
    std::optional<Recording> replay_;
};

}  // namespace wyrm
