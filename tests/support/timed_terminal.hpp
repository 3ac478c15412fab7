#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/terminal.hpp"
#include "recording/replay_clock.hpp"

namespace wyrm {

// A clock that moves only when a test's terminal lets time pass.
class FakeClock : public ReplayClock {
  public:
    [[nodiscard]] TimePoint now() const override { return TimePoint{} + elapsed; }
    std::chrono::milliseconds elapsed{0};
};

// A watcher's terminal on a fake clock: each key is pressed at a time of
// its own, and every frame shown is kept with the time it was shown.
// "\x03" stands for Ctrl-C. Waiting for a key when none is left ends the
// run (InputClosed), so a test never hangs.
class TimedTerminal : public Terminal {
  public:
    struct Shown {
        std::chrono::milliseconds at;
        Frame frame;
    };

    explicit TimedTerminal(FakeClock& clock) : clock_(clock) {}

    // The key is pressed at that time (keys in the order of their times).
    void press(std::chrono::milliseconds at, std::string key);

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;

    std::vector<Shown> shown;

  private:
    std::string take();

    struct Press {
        std::chrono::milliseconds at;
        std::string key;
    };
    FakeClock& clock_;
    std::deque<Press> presses_;
};

}  // namespace wyrm
