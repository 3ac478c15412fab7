#include "recording/replay_terminal.hpp"

#include <algorithm>
#include <utility>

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
// The replay's state is told in dark grey at the right of the bottom row.
constexpr std::uint8_t kStatusColor = 8;

std::string speedText(int speed) {
    if (speed == kInstant) {
        return "instant";
    }
    std::string text = speed >= 0 ? "x" : "x1/";
    text += std::to_string(1 << (speed >= 0 ? speed : -speed));
    return text;
}

}  // namespace

ReplayTerminal::ReplayTerminal(RecordingReader& events, ReplayPlan plan)
    : events_(events),
      plan_(std::move(plan)),
      clock_(plan_.clock != nullptr ? *plan_.clock : steady_),
      since_(clock_.now()),
      speed_(plan_.follow ? kInstant : 0) {
    advance();
}

void ReplayTerminal::awaitBeginning(ByteSource& source, Terminal& watcher) {
    if (const auto key = watcher.readKeyWithin(std::chrono::milliseconds(0))) {
        if (*key == "q" || *key == "Q") {
            throw Interrupted{};
        }
    }
    const std::vector<int> wakeOn = watcher.wakeHandles();
    source.awaitMore(wakeOn.empty() ? kFollowStep : kQuietFollowStep, wakeOn);
}

void ReplayTerminal::advance() {
    upcoming_ = events_.next();
}

void ReplayTerminal::awaitUpcoming(std::optional<TimePoint> until) {
    if (upcoming_ || !events_.waiting()) {
        return;
    }
    try {
        awaitSteered(until);
    } catch (const Interrupted&) {
        mark_ = Mark::Done;
        throw;
    }
}

void ReplayTerminal::awaitSteered(std::optional<TimePoint> until) {
    if (plan_.watcher != nullptr && !caughtUp_) {
        caughtUp_ = true;
        showWatcher();
    }
    while (!upcoming_ && events_.waiting()) {
        if (until && clock_.now() >= *until) {
            return;
        }
        if (plan_.watcher != nullptr) {
            // Paused, the watcher waits for a key alone; the recording
            // goes on meanwhile and is caught up afterwards.
            if (paused_) {
                steer(plan_.watcher->readKey(), since_);
                continue;
            }
            if (auto key = plan_.watcher->readKeyWithin(std::chrono::milliseconds(0))) {
                steer(*key, since_);
                continue;
            }
        }
        // Asked each time: what the watcher's terminal can wake on may
        // change (its input may have ended).
        const std::vector<int> wakeOn =
            plan_.watcher != nullptr ? plan_.watcher->wakeHandles() : std::vector<int>{};
        // With nobody to hear (a check), only the recording can end the wait.
        auto step = plan_.watcher != nullptr && wakeOn.empty() ? kFollowStep : kQuietFollowStep;
        if (until) {
            step =
                std::min(step, std::chrono::ceil<std::chrono::milliseconds>(*until - clock_.now()));
        }
        events_.awaitMore(step, wakeOn);
        advance();
    }
    // The gap before an event that came live has passed already.
    since_ = clock_.now();
}

void ReplayTerminal::present(const Frame& frame) {
    if (live_ != nullptr) {
        live_->present(frame);
        return;
    }
    shown_ = frame;
    if (plan_.watcher != nullptr && !passesUnseen()) {
        showWatcher();
    }
}

bool ReplayTerminal::passesUnseen() {
    // Sent each, a long game's thousands of screens would all go down the
    // watcher's line before the game they watch. The one it is caught up at
    // is shown when it is, and so is any that ends the watching.
    if (!plan_.follow || caughtUp_ || speed_ != kInstant || mark_ != Mark::None || !upcoming_) {
        return false;
    }
    const TimePoint now = clock_.now();
    if (shownWhileCatchingUp_ && now - *shownWhileCatchingUp_ < kCatchingUpFrame) {
        return true;
    }
    shownWhileCatchingUp_ = now;
    return false;
}

std::string ReplayTerminal::readKey() {
    if (live_ == nullptr) {
        takeBreaks();
        if (atStop()) {
            goLive();
        } else if (!upcoming_) {
            return endOfReplay();
        } else {
            if (!checks(*upcoming_)) {
                diverged(*upcoming_);
            }
            return handOn();
        }
    }
    return live_->readKey();
}

void ReplayTerminal::pause(std::chrono::milliseconds duration) {
    const auto began = clock_.now();
    if (live_ == nullptr) {
        // A followed game's animation is not shown faster than it played.
        takeBreaks(began + std::chrono::duration_cast<TimePoint::duration>(duration));
        if (atStop()) {
            goLive();
        }
    }
    if (live_ != nullptr) {
        live_->pause(duration);
        return;
    }
    // Ctrl-C or the end of the game came during this animation if the
    // recording saw the very frame that is showing now.
    if (upcoming_ && upcoming_->kind != RecordedKind::Key && checks(*upcoming_)) {
        handOn();
    }
    if (plan_.watcher != nullptr) {
        auto from = began;
        pace(from, duration);
    }
}

std::optional<std::string> ReplayTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    if (live_ != nullptr) {
        return live_->readKeyWithin(limit);
    }
    pause(limit);
    return std::nullopt;
}

std::string ReplayTerminal::whereItStands() const {
    if (!lastKey_) {
        return "before the first key";
    }
    return "after key " + std::to_string(keysPlayed_) + " ('" + keyWord(lastKey_->key) +
           "', line " + std::to_string(lastKey_->line) + ")";
}

void ReplayTerminal::takeBreaks(std::optional<TimePoint> until) {
    awaitUpcoming(until);
    while (upcoming_ && upcoming_->kind == RecordedKind::Resumed) {
        if (!checks(*upcoming_)) {
            diverged(*upcoming_);
        }
        ++eventsPlayed_;
        lastTaken_ = upcoming_;
        advance();
        awaitUpcoming(until);
        // A game picked up again after days plays on at once, with the
        // place marked for the watcher until its next key.
        since_ = clock_.now();
        if (plan_.watcher != nullptr) {
            mark_ = Mark::Resumed;
            showWatcher();
        }
    }
}

bool ReplayTerminal::atStop() const {
    if (plan_.atEnd != ReplayEnd::HandOver) {
        return false;
    }
    return plan_.stopBefore ? eventsPlayed_ >= *plan_.stopBefore : !upcoming_;
}

void ReplayTerminal::goLive() {
    live_ = &plan_.handOver(shown_);
    live_->present(shown_);
}

bool ReplayTerminal::checks(const RecordedEvent& event) const {
    return event.screen == frameChecksum(shown_);
}

void ReplayTerminal::diverged(const RecordedEvent& event) const {
    throw ReplayDiverged(whereItStands() + " the screen differs from the recorded one (line " +
                         std::to_string(event.line) + ")");
}

std::string ReplayTerminal::handOn() {
    const RecordedEvent event = *upcoming_;
    if (plan_.watcher != nullptr) {
        pace(since_, std::chrono::milliseconds(event.millis));
        since_ = clock_.now();
    }
    ++eventsPlayed_;
    lastTaken_ = event;
    advance();
    switch (event.kind) {
        case RecordedKind::Key:
            ++keysPlayed_;
            lastKey_ = event;
            if (mark_ == Mark::Resumed) {
                mark_ = Mark::None;
                showWatcher();
            }
            return event.key;
        case RecordedKind::Interrupt:
            throw Interrupted{};
        case RecordedKind::Cut:
        case RecordedKind::Resumed:
            break;
    }
    return endOfReplay();
}

std::string ReplayTerminal::endOfReplay() {
    switch (plan_.atEnd) {
        case ReplayEnd::Close:
        case ReplayEnd::HandOver:
            break;
        case ReplayEnd::Linger: {
            // Keys pressed while the replay ran (a + too many) are not the
            // answer to the last screen: only a key pressed once it shows.
            while (plan_.watcher->readKeyWithin(std::chrono::milliseconds(0))) {
            }
            mark_ = Mark::Over;
            showWatcher();
            mark_ = Mark::Done;
            awaitWatchersKey();
            // Ends as Ctrl-C does: the farewell.
            throw Interrupted{};
        }
    }
    throw InputClosed("the recording is over");
}

void ReplayTerminal::awaitWatchersKey() {
    if (!plan_.follow || !awaitPastTheEnd(events_, *plan_.watcher)) {
        plan_.watcher->readKey();
    }
}

bool ReplayTerminal::awaitPastTheEnd(RecordingReader& events, Terminal& watcher) {
    while (!events.waiting() && events.mayGrow()) {
        if (watcher.readKeyWithin(std::chrono::milliseconds(0))) {
            return true;
        }
        const std::vector<int> wakeOn = watcher.wakeHandles();
        events.awaitMore(wakeOn.empty() ? kFollowStep : kQuietFollowStep, wakeOn);
    }
    return false;
}

void ReplayTerminal::pace(TimePoint& from, std::chrono::milliseconds gap) {
    try {
        paceSteered(from, gap);
    } catch (const Interrupted&) {
        // The watcher's Ctrl-C: the farewell follows, without the state row.
        mark_ = Mark::Done;
        throw;
    }
}

void ReplayTerminal::paceSteered(TimePoint& from, std::chrono::milliseconds gap) {
    const auto recorded = std::min(gap, kLongestWait);
    for (;;) {
        if (paused_) {
            steer(plan_.watcher->readKey(), from);
            continue;
        }
        // When there is no time left to wait (instant speed, or keys that
        // were typed ahead and so recorded with no gap) the replay would run
        // on without ever hearing the watcher: it looks every so many steps.
        const auto now = clock_.now();
        auto until = now;
        if (speed_ != kInstant) {
            until = from + std::chrono::duration_cast<TimePoint::duration>(
                               speed_ >= 0 ? recorded / (1 << speed_) : recorded * (1 << -speed_));
        }
        if (now >= until) {
            if (++unwaitedSteps_ % kLookEvery != 0) {
                return;
            }
            auto key = plan_.watcher->readKeyWithin(std::chrono::milliseconds(0));
            if (!key) {
                return;
            }
            steer(*key, from);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (auto key = plan_.watcher->readKeyWithin(left)) {
            steer(*key, from);
        }
    }
}

void ReplayTerminal::steer(const std::string& key, TimePoint& from) {
    if (key == " ") {
        paused_ = !paused_;
        if (paused_) {
            pausedAt_ = clock_.now();
        } else {
            // The time spent paused does not count against the gap.
            const auto paused = clock_.now() - pausedAt_;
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
        // Stops as Ctrl-C does: the farewell.
        mark_ = Mark::Done;
        throw Interrupted{};
    } else {
        return;
    }
    showWatcher();
}

void ReplayTerminal::showWatcher() {
    std::string status = "replay ";
    switch (mark_) {
        case Mark::None:
            if (paused_) {
                status += "paused";
            } else if (plan_.follow && caughtUp_ && speed_ == kInstant) {
                status += "live";
            } else {
                status += speedText(speed_);
            }
            break;
        case Mark::Resumed:
            status += speedText(speed_) + ", the game was resumed here";
            break;
        case Mark::Over:
            status += "over: a key ends it";
            break;
        case Mark::Done:
            status.clear();
            break;
    }
    if (!status.empty()) {
        status += ' ';
    }
    Frame seen = shown_;
    auto& row = seen.cells[kRows - 1];
    auto& roles = seen.roles[kRows - 1];
    const std::size_t start = row.size() - std::min(status.size(), row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const bool told = i >= start;
        row[i] = Cell{.ch = static_cast<std::uint8_t>(told ? status[i - start] : ' '),
                      .fg = told ? kStatusColor : std::uint8_t{7},
                      .bg = 0};
        roles[i] = Role::Status;
    }
    plan_.watcher->present(seen);
}

}  // namespace wyrm
