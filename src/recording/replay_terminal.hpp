#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/terminal.hpp"
#include "recording/recording_reader.hpp"
#include "recording/replay_clock.hpp"

namespace wyrm {

// Thrown when the screen the game shows is not the one the recording saw at
// that moment; the message names the last key that played as recorded (the
// one whose answer differs), in one line.
class ReplayDiverged : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a replay does once the recorded game is over (or has reached the
// place it is to stop at).
enum class ReplayEnd {
    Close,     // no key comes any more: the game ends as on a lost terminal
    Linger,    // the last screen stays until the watcher presses a key, then the farewell
    HandOver,  // the player goes on from here on a terminal of their own
};

struct ReplayPlan {
    ReplayEnd atEnd = ReplayEnd::Close;
    // Shows the replay at the recorded pace and steers it (Linger).
    Terminal* watcher = nullptr;
    // The watcher's time; the steady clock when none is given.
    const ReplayClock* clock = nullptr;
    // The recording is still being written (a reader that may wait): what
    // is there plays at full speed, then each event as it comes.
    bool follow = false;
    // HandOver: the events played before the player takes over (all of
    // them when not given), and the player's terminal, asked for once, with
    // the screen the player will see first.
    std::optional<std::size_t> stopBefore{};
    std::function<Terminal&(const Frame& shown)> handOver{};
};

// Plays a recording back as if its player were typing: the game is given
// the recorded keys in order and checked, at every one, to show the screen
// the player saw, so a replay is a proof as much as a show. The events are
// read as they are played, so memory stays flat.
//
// A watcher sees the screens at the recorded pace and steers it (steer);
// the state goes on the bottom row because the game never uses it. A
// recording still being written is caught up at full speed, then waited on
// event by event; an animation is never shown faster than it was played,
// so that a Ctrl-C made during it is met at its own frame.
class ReplayTerminal : public Terminal {
  public:
    // A longer gap in the recording (a player who went away) plays as this.
    static constexpr std::chrono::milliseconds kLongestWait{5000};
    // The longest a followed recording is waited on before the watcher's
    // keys are looked at again, for a watcher's terminal that cannot wake
    // the wait itself (no wakeHandles); one that can is heard at once, and
    // looked at every kQuietFollowStep all the same.
    static constexpr std::chrono::milliseconds kFollowStep{50};
    static constexpr std::chrono::milliseconds kQuietFollowStep{1000};
    // Caught up at full speed, a followed game's screens fly past faster
    // than anyone sees them: the watcher is shown one in this time.
    static constexpr std::chrono::milliseconds kCatchingUpFrame{100};

    ReplayTerminal(RecordingReader& events, ReplayPlan plan);

    // Waits a while for a recording that has not begun yet (its header is
    // still to come: a pipe nobody writes yet), hearing the watcher as a
    // replay does meanwhile: Q and Ctrl-C stop the watching (Interrupted),
    // and a signal that ends the game ends it (EndRequested).
    static void awaitBeginning(ByteSource& source, Terminal& watcher);
    // A followed recording read to its end may still move on to a new one
    // (a resume replaces the file, which its source then throws): waits on
    // it while it may grow, hearing the watcher. True when a key came,
    // false once the file can grow no more.
    static bool awaitPastTheEnd(RecordingReader& events, Terminal& watcher);

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;

    [[nodiscard]] std::size_t keysPlayed() const { return keysPlayed_; }
    [[nodiscard]] std::size_t eventsPlayed() const { return eventsPlayed_; }
    // Every event has been handed on (or the player has taken over).
    [[nodiscard]] bool allPlayed() const { return !upcoming_; }
    [[nodiscard]] bool handedOver() const { return live_ != nullptr; }
    // The event the game has not taken yet, if any, and the last it took.
    [[nodiscard]] const std::optional<RecordedEvent>& upcoming() const { return upcoming_; }
    [[nodiscard]] const std::optional<RecordedEvent>& lastTaken() const { return lastTaken_; }
    // Where the replay stands, as a reason names it: "after key 23 ('d', line 26)".
    [[nodiscard]] std::string whereItStands() const;

  private:
    using TimePoint = ReplayClock::TimePoint;
    enum class Mark { None, Resumed, Over, Done };

    void advance();
    // Waits for the next event of a recording still being written, until
    // it comes, the recording ends, or `until` (when given) passes.
    void awaitUpcoming(std::optional<TimePoint> until);
    void awaitSteered(std::optional<TimePoint> until);
    // Takes the resumed lines recorded at this wait.
    void takeBreaks(std::optional<TimePoint> until = std::nullopt);
    [[nodiscard]] bool atStop() const;
    void goLive();
    [[nodiscard]] bool checks(const RecordedEvent& event) const;
    [[noreturn]] void diverged(const RecordedEvent& event) const;
    // Gives the game the next event: returns a key, or throws the ending.
    std::string handOn();
    // The recording is over: ends the game as the plan says (or hands over).
    std::string endOfReplay();
    void awaitWatchersKey();
    // Lets the recorded gap pass (scaled by the speed) from `from`, while
    // answering the watcher's keys.
    void pace(TimePoint& from, std::chrono::milliseconds gap);
    void paceSteered(TimePoint& from, std::chrono::milliseconds gap);
    // The watcher's keys: space pauses and resumes, + and - change the
    // speed (up to instant), Q stops as Ctrl-C does; others are ignored.
    void steer(const std::string& key, TimePoint& from);
    // Shows the watcher the game's screen with the replay's state below it.
    void showWatcher();
    // A screen of a followed game being caught up that the watcher need not
    // be sent (another comes at once).
    [[nodiscard]] bool passesUnseen();

    RecordingReader& events_;
    ReplayPlan plan_;
    SteadyReplayClock steady_;
    const ReplayClock& clock_;
    std::optional<RecordedEvent> upcoming_;
    std::optional<RecordedEvent> lastKey_;
    std::optional<RecordedEvent> lastTaken_;
    std::size_t eventsPlayed_ = 0;
    std::size_t keysPlayed_ = 0;
    Terminal* live_ = nullptr;
    Frame shown_{};               // its checksum is taken only when an event is checked
    TimePoint since_;             // when the previous event was handed on
    int speed_ = 0;               // doublings of the recorded pace, from kSlowest up
    unsigned unwaitedSteps_ = 0;  // steps that had no time to wait
    bool paused_ = false;
    bool caughtUp_ = false;  // a followed recording has been played up to its last line
    std::optional<TimePoint> shownWhileCatchingUp_;  // the last screen shown then
    TimePoint pausedAt_;
    Mark mark_ = Mark::None;
};

}  // namespace wyrm
