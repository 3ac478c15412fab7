// A watched replay keeps the recorded pace on the watcher's clock: the
// speed keys, the pause, the cap on long gaps, Ctrl-C during an animation,
// the end of the replay and the state row, all without waiting for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_game.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "support/recorded_game.hpp"
#include "support/scripted_terminal.hpp"
#include "support/snapshot.hpp"
#include "support/timed_terminal.hpp"

namespace wyrm {
namespace {

using std::chrono::milliseconds;

// A game recorded in-process (with no gaps between its keys).
std::string recorded(const std::string& keys) {
    return recordedGame(5, keys);
}

// The recording with the gap before its key number `key` (from 1) set.
std::string withGap(const std::string& text, std::size_t key, milliseconds gap) {
    std::istringstream lines(text);
    std::string out;
    std::size_t keys = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("key ") && ++keys == key) {
            const std::size_t end = line.find(' ', 4);
            line = "key " + std::to_string(gap.count()) + line.substr(end);
        }
        out += line + "\n";
    }
    return out;
}

struct Watched {
    GameOutcome outcome;
    std::vector<TimedTerminal::Shown> shown;
    // When the last screen first waited for the watcher's key.
    [[nodiscard]] milliseconds over() const {
        for (const auto& s : shown) {
            if (testing::rowText(s.frame, kRows).find("replay over") != std::string::npos) {
                return s.at;
            }
        }
        return milliseconds(-1);
    }
    [[nodiscard]] bool told(const std::string& state) const {
        for (const auto& s : shown) {
            if (testing::rowText(s.frame, kRows).find(state) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// Watches the recording with the watcher's keys pressed at their times,
// and a last key long after everything else, which ends the replay.
Watched watch(const std::string& text,
              const std::vector<std::pair<milliseconds, std::string>>& keys) {
    FakeClock clock;
    TimedTerminal watcher(clock);
    for (const auto& [at, key] : keys) {
        watcher.press(at, key);
    }
    watcher.press(milliseconds(10'000'000), "x");
    TextSource source(text);
    RecordingReader reader(source);
    Dice dice(DiceSeed{reader.seed()});
    ReplayTerminal replay(reader,
                          {.atEnd = ReplayEnd::Linger, .watcher = &watcher, .clock = &clock});
    Watched watched{.outcome = playGame(replay, dice), .shown = {}};
    watched.shown = watcher.shown;
    return watched;
}

const std::string kGame = " Vela\rk1 \rnnn";
constexpr std::size_t kSlowKey = 9;  // the first "n", in the Town Square

TEST(ReplayPace, AGapPlaysAtTheSpeedTheWatcherChoosesAndNoLongerThanTheCap) {
    const std::string quick = recorded(kGame);
    struct Case {
        std::vector<std::pair<milliseconds, std::string>> keys;
        milliseconds gap;
        milliseconds waited;
    };
    const Case cases[] = {
        {{}, milliseconds(300), milliseconds(300)},
        {{{milliseconds(0), "+"}}, milliseconds(300), milliseconds(150)},
        {{{milliseconds(0), "+"}, {milliseconds(0), "+"}}, milliseconds(800), milliseconds(200)},
        {{{milliseconds(0), "-"}}, milliseconds(300), milliseconds(600)},
        {{{milliseconds(0), "-"}, {milliseconds(0), "-"}, {milliseconds(0), "-"}},
         milliseconds(300),
         milliseconds(1200)},
        {{}, milliseconds(60'000), ReplayTerminal::kLongestWait},
        {std::vector<std::pair<milliseconds, std::string>>(7, {milliseconds(0), "+"}),
         milliseconds(60'000), milliseconds(0)},
    };
    for (const Case& c : cases) {
        const Watched base = watch(quick, c.keys);
        const Watched slow = watch(withGap(quick, kSlowKey, c.gap), c.keys);
        ASSERT_GE(base.over().count(), 0);
        EXPECT_EQ(slow.over() - base.over(), c.waited)
            << c.gap.count() << " ms with " << c.keys.size() << " keys";
    }
    // Paused for ten seconds in the middle of the gap (which begins when
    // the quick game's last screen shows): the pause does not eat the gap.
    const milliseconds gapBegins = watch(quick, {}).over();
    const Watched paused =
        watch(withGap(quick, kSlowKey, milliseconds(300)),
              {{gapBegins + milliseconds(100), " "}, {gapBegins + milliseconds(10'100), " "}});
    EXPECT_EQ(paused.over() - gapBegins, milliseconds(10'300));
}

TEST(ReplayPace, TheBottomRowTellsTheWatcherTheReplaysState) {
    const std::string text = withGap(recorded(kGame), kSlowKey, milliseconds(3000));
    const Watched watched = watch(text, {{milliseconds(0), "+"},
                                         {milliseconds(0), "-"},
                                         {milliseconds(0), "-"},
                                         {milliseconds(1), " "},
                                         {milliseconds(500), " "}});
    for (const char* state :
         {"replay x1", "replay x2", "replay x1/2", "replay paused", "replay over: a key ends it"}) {
        EXPECT_TRUE(watched.told(state)) << state;
    }
    // The farewell is left without it.
    EXPECT_EQ(testing::rowText(watched.shown.back().frame, kRows), "");
    EXPECT_EQ(watched.outcome.over, GameOver::Quit);
}

TEST(ReplayPace, KeysPressedBeforeTheLastScreenDoNotEndTheReplay) {
    // Thirty presses of + where a few take the replay to instant: the rest
    // are no answer to the last screen, which waits for the watcher's key.
    const Watched watched =
        watch(recorded(" Vela\rk"),
              std::vector<std::pair<milliseconds, std::string>>(30, {milliseconds(0), "+"}));
    ASSERT_FALSE(watched.shown.empty());
    EXPECT_GE(watched.shown.back().at, milliseconds(10'000'000));
    EXPECT_EQ(watched.outcome.over, GameOver::Quit) << "the farewell follows the key";
}

TEST(ReplayPace, CtrlCOrQDuringTheTitlesAnimationEndsInTheFarewell) {
    for (const std::string stop : {"\x03", "q"}) {
        const Watched watched = watch(recorded(kGame), {{milliseconds(200), stop}});
        ASSERT_FALSE(watched.shown.empty());
        EXPECT_LT(watched.shown.back().at, milliseconds(10'000'000)) << "not left to the end";
        EXPECT_EQ(watched.outcome.over, GameOver::Quit);
        const Frame& last = watched.shown.back().frame;
        const std::string row = testing::rowText(last, 2);
        EXPECT_NE(row.find("Thank You for playing"), std::string::npos) << row;
    }
}

// A Ctrl-C that came during the title's animation is replayed on the very
// frame it came on, not on the animation's first: the watcher sees the
// picture grow as far as the player saw it, then the farewell.
TEST(ReplayPace, ACtrlCDuringTheTitlesAnimationIsReplayedOnItsOwnFrame) {
    // The player's terminal, which takes Ctrl-C at its tenth pause.
    class StoppedTitle : public ScriptedTerminal {
      public:
        void present(const Frame& frame) override {
            ScriptedTerminal::present(frame);
            frames.push_back(frame);
        }
        void pause(std::chrono::milliseconds duration) override {
            if (++pauses_ == 10) {
                throw Interrupted{};
            }
            ScriptedTerminal::pause(duration);
        }
        std::vector<Frame> frames;

      private:
        int pauses_ = 0;
    };
    class TextSink : public RecordingSink {
      public:
        void writeLine(std::string_view line) override { text += line; }
        std::string text;
    };
    StoppedTitle player;
    TextSink sink;
    sink.writeLine(recordingHeader("0.1.0", 5));
    RecordingTerminal recorder(player, sink);
    Dice dice(DiceSeed{5});
    const GameOutcome played = playGame(recorder, dice);
    recorder.finish(played.finalScreen);
    ASSERT_NE(sink.text.find("\ninterrupt "), std::string::npos) << sink.text;
    ASSERT_GE(player.frames.size(), 3U);
    // The frame the Ctrl-C came on is the one before the farewell.
    const Frame& stoppedOn = player.frames[player.frames.size() - 2];

    const Watched watched = watch(sink.text, {});
    const auto farewell =
        std::find_if(watched.shown.begin(), watched.shown.end(), [](const auto& s) {
            std::string row;
            for (const Cell& cell : s.frame.cells[1]) {
                row += static_cast<char>(cell.ch);
            }
            return row.find("Thank You for playing") != std::string::npos;
        });
    ASSERT_NE(farewell, watched.shown.begin());
    ASSERT_NE(farewell, watched.shown.end());
    Frame before = std::prev(farewell)->frame;
    before.cells[kRows - 1] = stoppedOn.cells[kRows - 1];  // the replay's state row aside
    EXPECT_EQ(frameChecksum(before), frameChecksum(stoppedOn));
    EXPECT_EQ(watched.outcome.over, GameOver::Quit);
}

TEST(ReplayPace, AResumedGameIsMarkedAndItsBreakIsNoWait) {
    // The break is put where the game waited for its slow key.
    const std::string quick = withGap(recorded(kGame), kSlowKey, milliseconds(0));
    std::istringstream lines(quick);
    std::string text;
    std::size_t keys = 0;
    std::string previous;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("key ") && ++keys == kSlowKey) {
            text += "resumed " + line.substr(line.size() - 8) + "\n";
        }
        text += line + "\n";
    }
    const Watched plain = watch(quick, {});
    const Watched resumed = watch(text, {});
    EXPECT_TRUE(resumed.told("the game was resumed here"));
    EXPECT_EQ(resumed.over(), plain.over());
}

}  // namespace
}  // namespace wyrm
