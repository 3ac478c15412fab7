#include "recording/replay_terminal.hpp"

#include <algorithm>

namespace wyrm {

namespace {

// The speeds the watcher steps through: a quarter of the recorded pace up
// to 32 times it, then instant.
constexpr int kSlowest = -2;
constexpr int kFastest = 5;
constexpr int kInstant = kFastest + 1;
// Steps that need no wait look at the watcher's keys (and Ctrl-C and the
// signals that end the game) every so many: often enough that Q stops a
// long replay at once, seldom enough not to slow it down.
constexpr unsigned kLookEvery = 256;

std::string describe(const RecordedEvent& event, std::size_t keyNumber) {
    std::string line = "line " + std::to_string(event.line);
    switch (event.kind) {
        case RecordedKind::Key:
            return "key " + std::to_string(keyNumber) + " ('" + keyWord(event.key) + "', " + line +
                   ")";
        case RecordedKind::Interrupt:
            return "the Ctrl-C after key " + std::to_string(keyNumber - 1) + " (" + line + ")";
        case RecordedKind::Cut:
            return "the end of the game after key " + std::to_string(keyNumber - 1) + " (" + line +
                   ")";
    }
    return line;
}

}  // namespace

ReplayTerminal::ReplayTerminal(const Recording& recording, Terminal* watcher)
    : recording_(recording), watcher_(watcher), since_(Clock::now()) {}

void ReplayTerminal::present(const Frame& frame) {
    if (watcher_ != nullptr) {
        watcher_->present(frame);
    }
    shown_ = frame;
}

std::string ReplayTerminal::readKey() {
    if (allPlayed()) {
        throw ReplayFinished{};
    }
    const RecordedEvent& event = recording_.events[next_];
    if (event.screen != frameChecksum(shown_)) {
        throw ReplayDiverged(describe(event, keysPlayed_ + 1) +
                             ": the screen before it is not the one recorded");
    }
    return handOn();
}

void ReplayTerminal::pause(std::chrono::milliseconds duration) {
    // Ctrl-C or the end of the game came during this animation if the
    // recording saw the very frame that is showing now.
    if (!allPlayed()) {
        const RecordedEvent& event = recording_.events[next_];
        if (event.kind != RecordedKind::Key && event.screen == frameChecksum(shown_)) {
            handOn();
        }
    }
    if (watcher_ != nullptr) {
        auto from = Clock::now();
        pace(from, duration);
    }
}

std::string ReplayTerminal::handOn() {
    const RecordedEvent& event = recording_.events[next_];
    if (watcher_ != nullptr) {
        pace(since_, std::chrono::milliseconds(event.millis));
        since_ = Clock::now();
    }
    ++next_;
    switch (event.kind) {
        case RecordedKind::Key:
            ++keysPlayed_;
            return event.key;
        case RecordedKind::Interrupt:
            throw Interrupted{};
        case RecordedKind::Cut:
            break;
    }
    throw ReplayFinished{};
}

void ReplayTerminal::pace(Clock::time_point& from, std::chrono::milliseconds gap) {
    const auto recorded = std::min(gap, kLongestWait);
    for (;;) {
        if (paused_) {
            steer(watcher_->readKey(), from);
            continue;
        }
        // When there is no time left to wait (instant speed, or keys that
        // were typed ahead and so recorded with no gap) the replay would run
        // on without ever hearing the watcher: it looks every so many steps.
        const auto now = Clock::now();
        auto until = now;
        if (speed_ != kInstant) {
            until = from + std::chrono::duration_cast<Clock::duration>(
                               speed_ >= 0 ? recorded / (1 << speed_) : recorded * (1 << -speed_));
        }
        if (now >= until) {
            if (++unwaitedSteps_ % kLookEvery != 0) {
                return;
            }
            auto key = watcher_->readKeyWithin(std::chrono::milliseconds(0));
            if (!key) {
                return;
            }
            steer(*key, from);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (auto key = watcher_->readKeyWithin(left)) {
            steer(*key, from);
        }
    }
}

void ReplayTerminal::steer(const std::string& key, Clock::time_point& from) {
    if (key == " ") {
        paused_ = !paused_;
        if (paused_) {
            pausedAt_ = Clock::now();
        } else {
            // The time spent paused does not count against the gap.
            const auto paused = Clock::now() - pausedAt_;
            from += paused;
            if (&from != &since_) {
                since_ += paused;
            }
        }
    } else if (key == "+") {
        speed_ = std::min(speed_ + 1, kInstant);
    } else if (key == "-") {
        speed_ = std::max(speed_ - 1, kSlowest);
    } else if (key == "q" || key == "Q") {
        throw ReplayStopped{};
    }
}

}  // namespace wyrm
