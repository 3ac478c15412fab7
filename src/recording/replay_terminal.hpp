#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/terminal.hpp"
#include "recording/recording_format.hpp"

namespace wyrm {

// Thrown when the game asks for a key after the recording's last one (or
// reaches the place where the recorded game was cut off).
class ReplayFinished : public std::exception {
  public:
    [[nodiscard]] const char* what() const noexcept override { return "the recording is over"; }
};

// Thrown when the watcher stops the replay (Q).
class ReplayStopped : public std::exception {
  public:
    [[nodiscard]] const char* what() const noexcept override { return "the replay was stopped"; }
};

// Thrown when the screen the game shows is not the one the recording saw at
// that moment; the message names the event, in one line.
class ReplayDiverged : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Plays a recording back as if its player were typing: gives the game the
// recorded keys in order and checks, at every one, that the game shows the
// screen the player saw.
//
// With a watcher (the player's terminal) the screens are shown there at the
// recorded pace: space pauses and resumes, + and - change the speed (up to
// instant), Q stops; other keys are ignored. Gaps longer than kLongestWait
// play as kLongestWait. Without one, the replay runs at full speed and
// shows nothing.
class ReplayTerminal : public Terminal {
  public:
    static constexpr std::chrono::milliseconds kLongestWait{5000};

    ReplayTerminal(const Recording& recording, Terminal* watcher);

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;

    [[nodiscard]] std::size_t keysPlayed() const { return keysPlayed_; }
    [[nodiscard]] bool allPlayed() const { return next_ == recording_.events.size(); }

  private:
    using Clock = std::chrono::steady_clock;

    // Gives the game the next event: returns a key, or throws the ending.
    std::string handOn();
    // Lets the recorded gap pass (scaled by the speed) from `from`, while
    // answering the watcher's keys.
    void pace(Clock::time_point& from, std::chrono::milliseconds gap);
    void steer(const std::string& key, Clock::time_point& from);

    const Recording& recording_;
    Terminal* watcher_;
    std::size_t next_ = 0;
    std::size_t keysPlayed_ = 0;
    Frame shown_{};               // its checksum is taken only when an event is checked
    Clock::time_point since_;     // when the previous event was handed on
    int speed_ = 0;               // doublings of the recorded pace, from kSlowest up
    unsigned unwaitedSteps_ = 0;  // steps that had no time to wait
    bool paused_ = false;
    Clock::time_point pausedAt_;
};

}  // namespace wyrm
