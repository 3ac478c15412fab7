#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/terminal.hpp"
#include "recording/recording_format.hpp"
#include "recording/recording_sink.hpp"
#include "recording/replay_clock.hpp"

namespace wyrm {

// Plays on another terminal and writes every key the game takes to a
// recording as it comes, with the time since the one before and the
// checksum of the screen it answered. Ctrl-C and the ways the game is cut
// off (a hang-up, a termination, the terminal gone) are written too before
// they go on their way.
class RecordingTerminal : public Terminal {
  public:
    // The gaps between keys are taken on the clock given (a test's, that
    // keeps still), the steady clock when none is.
    RecordingTerminal(Terminal& player, RecordingSink& sink, const ReplayClock* clock = nullptr);

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;

    // Writes the end line with the final screen; nothing may follow it.
    void finish(const Frame& finalScreen);
    // The keys written so far.
    [[nodiscard]] std::size_t keysWritten() const { return keys_; }

  private:
    // Runs a wait on the player's terminal; an ending it throws is written
    // down before it goes on.
    void noteEndings(const std::function<void()>& wait);
    void write(RecordedKind kind, std::string key = {});

    Terminal& player_;
    RecordingSink& sink_;
    Frame shown_{};  // its checksum is taken only when a line is written
    const ReplayClock& clock_;
    ReplayClock::TimePoint last_;
    std::size_t keys_ = 0;
};

}  // namespace wyrm
