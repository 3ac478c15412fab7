#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/frame.hpp"
#include "platform/terminal.hpp"
#include "play/replay_check.hpp"
#include "session/command_line.hpp"
#include "state/game.hpp"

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
    std::string problem;           // a line for standard error, if any
    std::optional<Frame> leave;    // the screen to leave on the terminal (the farewell)
    std::string notice;            // a line for the player once the terminal is given back
    std::optional<GameOver> over;  // how the game came to its end, when it did
    std::string note;              // a line for standard error that is no fault

    // A session that ends with a problem, status 1.
    [[nodiscard]] static SessionEnd failed(std::string line) {
        SessionEnd end;
        end.status = 1;
        end.problem = std::move(line);
        return end;
    }
};

// One way of running the game, as the options ask: played, recorded,
// watched, checked or resumed. Each is a type of its own (session_modes.hpp).
class SessionMode {
  public:
    virtual ~SessionMode() = default;
    // Plays on the player's terminal until the game ends.
    virtual SessionEnd play(Terminal& terminal) = 0;
    // Checks the recording without a terminal (--verify).
    virtual Verdict verify();
    // The game never started: a recording created for it is removed.
    virtual void abandon() {}
};

// One run of the program as its options ask.
class Session {
  public:
    // Prepares everything before the terminal is touched: creates the
    // recording to write, or reads the one to replay. Throws SessionProblem.
    explicit Session(const PlayOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SessionEnd play(Terminal& terminal) { return mode_->play(terminal); }
    [[nodiscard]] Verdict verify() { return mode_->verify(); }
    void abandon() { mode_->abandon(); }

  private:
    std::unique_ptr<SessionMode> mode_;
};

}  // namespace wyrm
