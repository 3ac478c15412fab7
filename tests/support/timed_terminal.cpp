/*
 * Replays timed key presses on a fake clock and stamps each shown frame with that clock's time.
 */
#include "support/timed_terminal.hpp"

#include <algorithm>

namespace wyrm {

void TimedTerminal::press(std::chrono::milliseconds at, std::string key) {
    presses_.push_back({at, std::move(key)});
}

void TimedTerminal::present(const Frame& frame) {
    shown.push_back({clock_.elapsed, frame});
}

std::string TimedTerminal::take() {
    // A key due at 500 ms and read at 800 leaves the clock at 800, so time never runs backwards
    // here.
    clock_.elapsed = std::max(clock_.elapsed, presses_.front().at);
    std::string key = std::move(presses_.front().key);
    // Removed before the throw, so Ctrl-C is not met again.
    presses_.pop_front();
    if (key == "\x03") {
        throw Interrupted{};
    }
    return key;
}

std::string TimedTerminal::readKey() {
    if (presses_.empty()) {
        throw InputClosed("the watcher's keys are used up");
    }
    return take();
}

void TimedTerminal::pause(std::chrono::milliseconds duration) {
    clock_.elapsed += duration;
}

std::optional<std::string> TimedTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    // A key due exactly when the limit ends still counts.
    if (!presses_.empty() && presses_.front().at <= clock_.elapsed + limit) {
        return take();
    }
    clock_.elapsed += limit;
    return std::nullopt;
}

}  // namespace wyrm
