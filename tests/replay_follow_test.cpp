// Following a game as it is recorded: the replay catches up at once, then
// shows each key when it is written, answers the watcher while it waits,
// and ends with the recording; on a real file, the watcher sleeps on the
// file's changes and never holds it up. All on a fake clock where it can.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "play/play_game.hpp"
#include "recording/file/followed_file.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "session/session_modes.hpp"
#include "support/key_wake.hpp"
#include "support/recorded_game.hpp"
#include "support/scratch_folder.hpp"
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

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line + "\n");
    }
    return lines;
}

// A recording being written on the fake clock: each line is there from its
// own time on, and the game lets go of the file at `done` (never, when not
// given). Waiting lets the clock run to the next line.
class GrowingSource : public ByteSource {
  public:
    GrowingSource(FakeClock& clock, std::vector<std::pair<milliseconds, std::string>> lines,
                  std::optional<milliseconds> done)
        : clock_(clock), lines_(std::move(lines)), done_(done) {}

    std::size_t readSome(char* into, std::size_t room) override {
        if (next_ < lines_.size() && lines_[next_].first <= clock_.elapsed) {
            const std::string& line = lines_[next_++].second;
            EXPECT_LE(line.size(), room);
            return line.copy(into, room);
        }
        return 0;
    }
    [[nodiscard]] bool mayGrow() const override {
        return next_ < lines_.size() || !done_ || clock_.elapsed < *done_;
    }
    void awaitMore(milliseconds limit, std::span<const int> /*wakeOn*/) override {
        waited.push_back(limit);
        auto until = clock_.elapsed + limit;
        if (next_ < lines_.size()) {
            until = std::min(until, std::max(clock_.elapsed, lines_[next_].first));
        }
        clock_.elapsed = until;
    }

    std::vector<milliseconds> waited;  // each wait's limit

  private:
    FakeClock& clock_;
    std::vector<std::pair<milliseconds, std::string>> lines_;
    std::optional<milliseconds> done_;
    std::size_t next_ = 0;
};

// The game's part of a frame: every row but the watcher's state row.
bool sameGameScreen(const Frame& a, const Frame& b) {
    for (int r = 1; r < kRows; ++r) {
        if (testing::rowText(a, r) != testing::rowText(b, r)) {
            return false;
        }
    }
    return true;
}

struct Followed {
    GameOutcome outcome;
    std::vector<TimedTerminal::Shown> shown;
    std::vector<milliseconds> waited;
};

// Follows the recording whose first `ready` lines are written before the
// watcher comes and the rest one a second later each (only `ready` lines
// ever, for a player who stops there); the watcher's keys at their times,
// and one long after everything, which answers the end.
Followed follow(const std::string& text, std::size_t ready,
                const std::vector<std::pair<milliseconds, std::string>>& keys,
                std::optional<milliseconds> done, bool stops = false) {
    std::vector<std::pair<milliseconds, std::string>> lines;
    milliseconds at{0};
    for (const std::string& line : linesOf(text)) {
        if (stops && lines.size() == ready) {
            break;
        }
        if (lines.size() >= ready) {
            at += milliseconds(1000);
        }
        lines.emplace_back(at, line);
    }
    FakeClock clock;
    TimedTerminal watcher(clock);
    for (const auto& [when, key] : keys) {
        watcher.press(when, key);
    }
    watcher.press(milliseconds(10'000'000), "x");
    // A watcher who stops watching a player who never comes back.
    watcher.press(milliseconds(20'000'000), "q");
    GrowingSource source(clock, lines, done);
    RecordingReader reader(source);
    Dice dice(DiceSeed{reader.seed()});
    ReplayTerminal replay(
        reader, {.atEnd = ReplayEnd::Linger, .watcher = &watcher, .clock = &clock, .follow = true});
    Followed followed{.outcome = playGame(replay, dice), .shown = {}, .waited = source.waited};
    followed.shown = watcher.shown;
    return followed;
}

const std::string kMakeHero = " Vela\rk1 \r";
const std::string kGame = kMakeHero + "nnnsss";

// The lines of a recording of kGame up to the hero's first sight of the
// Town Square: its header and the keys that made the hero.
std::size_t linesToTheTownSquare() {
    std::size_t lines = 0;
    for (const std::string& line : linesOf(recorded(kMakeHero))) {
        lines += line.starts_with("end") || line.starts_with("cut") ? 0U : 1U;
    }
    return lines;
}

TEST(ReplayFollow, CatchesUpAtOnceThenShowsEachKeyWhenItIsWritten) {
    const std::string text = recorded(kGame);
    const std::size_t lines = linesOf(text).size();
    // The header, and the keys up to the Town Square, are there already.
    const std::size_t ready = linesToTheTownSquare();
    ASSERT_GT(lines, ready + 3);
    const Followed followed = follow(text, ready, {}, milliseconds((lines - ready + 1) * 1000));
    // Each key written later (at 1 s, 2 s, ...) changes the screen at its
    // time exactly: not before, and not a moment later.
    std::vector<milliseconds> changes;
    for (std::size_t i = 1; i < followed.shown.size(); ++i) {
        if (!sameGameScreen(followed.shown[i].frame, followed.shown[i - 1].frame) &&
            followed.shown[i].at > milliseconds(0)) {
            changes.push_back(followed.shown[i].at);
        }
    }
    ASSERT_FALSE(changes.empty());
    for (const milliseconds change : changes) {
        EXPECT_EQ(change.count() % 1000, 0) << change.count();
    }
    // The keys already written played with no wait at all.
    const auto caughtUp = std::find_if(followed.shown.begin(), followed.shown.end(), [](auto& s) {
        return testing::rowText(s.frame, kRows).find("replay live") != std::string::npos;
    });
    ASSERT_NE(caughtUp, followed.shown.end());
    EXPECT_EQ(caughtUp->at, milliseconds(0));
    // The recording's end ends the watching as a replay's end does.
    bool over = false;
    for (const auto& s : followed.shown) {
        over = over || testing::rowText(s.frame, kRows).find("replay over") != std::string::npos;
    }
    EXPECT_TRUE(over);
    EXPECT_EQ(followed.outcome.over, GameOver::Quit);
    EXPECT_NE(testing::rowText(followed.shown.back().frame, 2).find("Thank You for playing"),
              std::string::npos);
}

TEST(ReplayFollow, TheScreensCaughtUpWithAreNotAllSentToTheWatcher) {
    // A long game there already when the watcher comes (its title, the
    // hero made, many moves): on the fake clock no time passes as it is
    // caught up, so the watcher is sent the first screen and the one it is
    // caught up at (then marked live), not the hundreds between.
    std::string moves;
    for (int i = 0; i < 40; ++i) {
        moves += "ns";
    }
    // The player still at it: no end yet.
    std::string text;
    std::size_t lines = 0;
    for (const std::string& line : linesOf(recorded(kMakeHero + moves))) {
        if (!line.starts_with("end") && !line.starts_with("cut")) {
            text += line;
            ++lines;
        }
    }
    const Followed followed = follow(text, lines, {}, std::nullopt);
    std::vector<const TimedTerminal::Shown*> atOnce;
    for (const auto& s : followed.shown) {
        if (s.at == milliseconds(0)) {
            atOnce.push_back(&s);
        }
    }
    ASSERT_FALSE(atOnce.empty());
    EXPECT_LE(atOnce.size(), 3U);
    EXPECT_NE(testing::rowText(atOnce.back()->frame, kRows).find("replay live"), std::string::npos);
    EXPECT_NE(testing::rowText(atOnce.back()->frame, 1).find("Town Square"), std::string::npos)
        << "caught up where the game stands, after its last move";
}

TEST(ReplayFollow, TheWatchersKeysAreAnsweredWhileThePlayerThinks) {
    const std::string text = recorded(kGame);
    struct Case {
        std::string key;
        std::string told;  // on the state row after it, or the farewell
    };
    const Case cases[] = {{"q", "Thank You for playing"},
                          {"\x03", "Thank You for playing"},
                          {" ", "replay paused"},
                          {"-", "replay x32"}};
    // The player stops for a day after the Town Square.
    for (const Case& c : cases) {
        const milliseconds pressed{500'000};
        const Followed followed =
            follow(text, linesToTheTownSquare(), {{pressed, c.key}}, std::nullopt, true);
        const auto answer =
            std::find_if(followed.shown.begin(), followed.shown.end(), [&](auto& s) {
                return s.at >= pressed &&
                       (testing::rowText(s.frame, kRows).find(c.told) != std::string::npos ||
                        testing::rowText(s.frame, 2).find(c.told) != std::string::npos);
            });
        ASSERT_NE(answer, followed.shown.end()) << c.told;
        EXPECT_LE(answer->at - pressed, ReplayTerminal::kFollowStep) << c.told;
    }
}

TEST(ReplayFollow, WaitingIsInStepsOfTheFileNotATightLoop) {
    // A game left for ten minutes is waited on in steps, each of which lets
    // time pass (never a look that comes straight back), and the watcher is
    // heard between them: the q at the end of the ten minutes stops it.
    const std::string text = recorded(kGame);
    const Followed followed =
        follow(text, linesToTheTownSquare(), {{milliseconds(600'000), "q"}}, std::nullopt, true);
    ASSERT_FALSE(followed.waited.empty());
    EXPECT_TRUE(std::all_of(followed.waited.begin(), followed.waited.end(),
                            [](milliseconds limit) { return limit > milliseconds(0); }));
    EXPECT_EQ(followed.outcome.over, GameOver::Quit);
    EXPECT_LT(followed.shown.back().at, milliseconds(600'000) + milliseconds(1000));
}

TEST(ReplayFollow, ALineHalfWrittenIsWaitedForAndThenRead) {
    const std::string text = recorded(" Vela\r");
    const auto lines = linesOf(text);
    std::vector<std::pair<milliseconds, std::string>> pieces;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 5) {
            // The line comes in two writes, a second apart.
            pieces.emplace_back(milliseconds(1000), lines[i].substr(0, 6));
            pieces.emplace_back(milliseconds(2000), lines[i].substr(6));
        } else {
            pieces.emplace_back(milliseconds(i < 5 ? 0 : 2000), lines[i]);
        }
    }
    FakeClock clock;
    GrowingSource source(clock, pieces, milliseconds(2000));
    RecordingReader reader(source);
    std::size_t events = 0;
    for (;;) {
        const auto event = reader.next();
        if (event) {
            ++events;
            continue;
        }
        if (!reader.waiting()) {
            break;
        }
        reader.awaitMore(milliseconds(50));
    }
    EXPECT_EQ(reader.keysRead(), 6U);
    EXPECT_TRUE(reader.finalScreen().has_value());
    EXPECT_EQ(clock.elapsed, milliseconds(2000));
    EXPECT_EQ(events, parseRecording(text).events.size()) << "every event was read";
}

// On a real file: another process's lock stands for the recording game.
class FollowedFileTest : public ::testing::Test {
  protected:
    void SetUp() override { std::ofstream(path_) << "first\n"; }

    static std::string drained(FollowedFile& source) {
        std::string text;
        char buffer[256];
        for (std::size_t n; (n = source.readSome(buffer, sizeof buffer)) > 0;) {
            text.append(buffer, n);
        }
        return text;
    }

    testing::ScratchFolder folder_{"follow"};
    std::string path_ = (folder_.path() / "game.wyrm").string();
};

TEST_F(FollowedFileTest, AFileNobodyRecordsEndsAtItsLastByte) {
    FollowedFile source(path_);
    EXPECT_FALSE(source.mayGrow());
    EXPECT_EQ(drained(source), "first\n");
}

TEST_F(FollowedFileTest, WhileTheLockIsHeldTheEndIsOnlyNothingYet) {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    FollowedFile source(path_);
    EXPECT_TRUE(source.mayGrow());
    EXPECT_EQ(drained(source), "first\n");
    EXPECT_TRUE(source.mayGrow());

    // A write wakes the wait at once; with none, the wait lasts its limit
    // asleep (it costs the processor next to nothing).
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    source.awaitMore(milliseconds(300), {});
    const auto slept = std::chrono::steady_clock::now() - start;
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_GE(slept, milliseconds(290));
    const auto cpu = [](const rusage& u) {
        return milliseconds(u.ru_utime.tv_sec * 1000 + u.ru_utime.tv_usec / 1000 +
                            u.ru_stime.tv_sec * 1000 + u.ru_stime.tv_usec / 1000);
    };
    EXPECT_LE(cpu(after) - cpu(before), milliseconds(20));

    std::thread later([&] {
        std::this_thread::sleep_for(milliseconds(100));
        ASSERT_EQ(::write(writer, "second\n", 7), 7);
    });
    const auto waited = std::chrono::steady_clock::now();
    source.awaitMore(milliseconds(10'000), {});
    EXPECT_LT(std::chrono::steady_clock::now() - waited, milliseconds(5000));
    later.join();
    EXPECT_EQ(drained(source), "second\n");

    // The last bytes before the lock goes are read, then the file ends.
    ASSERT_EQ(::write(writer, "last\n", 5), 5);
    ::close(writer);
    EXPECT_EQ(drained(source), "last\n");
    EXPECT_FALSE(source.mayGrow());
}

TEST_F(FollowedFileTest, TheWatchersKeysWakeTheWaitAtOnce) {
    const int writer = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    FollowedFile source(path_);
    (void)drained(source);
    EXPECT_LT(waitWokenByAKey(source), milliseconds(5000));
    EXPECT_TRUE(source.mayGrow()) << "a key is no change of the file";
    ::close(writer);
}

// A game resumed puts a new recording in the old one's place (a rename)
// and lets go of the old one only then, if at all: the watcher of the old
// file, once it has read it all, learns that the game moved on, woken at
// once by the rename.
TEST_F(FollowedFileTest, AFileReplacedUnderItsNameSaysTheGameMovedOn) {
    const int resumer = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(resumer, 0);
    ASSERT_EQ(::flock(resumer, LOCK_EX), 0);
    FollowedFile source(path_);
    EXPECT_EQ(drained(source), "first\n");
    const std::string next = (folder_.path() / ".next").string();
    std::ofstream(next) << "new\n";
    std::thread renamed([&] {
        std::this_thread::sleep_for(milliseconds(100));
        ASSERT_EQ(::rename(next.c_str(), path_.c_str()), 0);
    });
    const auto start = std::chrono::steady_clock::now();
    char buffer[16];
    EXPECT_THROW(
        {
            source.awaitMore(milliseconds(10'000), {});
            (void)source.readSome(buffer, sizeof buffer);
        },
        RecordingMovedOn);
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(5000));
    renamed.join();
    ::close(resumer);
}

TEST_F(FollowedFileTest, AFileMovedAwayIsStillItsGamesAndEndsWithIt) {
    const int game = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(game, 0);
    ASSERT_EQ(::flock(game, LOCK_EX), 0);
    FollowedFile source(path_);
    EXPECT_EQ(drained(source), "first\n");
    ASSERT_EQ(::rename(path_.c_str(), (folder_.path() / "elsewhere").c_str()), 0);
    ASSERT_EQ(::write(game, "last\n", 5), 5);
    ::close(game);
    EXPECT_EQ(drained(source), "last\n");
    EXPECT_FALSE(source.mayGrow());
}

// The watcher of a game being resumed, started while the resume catches
// up: the old file, locked, stops where the game was put down (a crash
// leaves it without an end; a quit ends it with the farewell and its end
// line); the resume then puts the new recording in its place and plays on
// (the old file's lock still held, as a resume's reading of it may hold
// it). The watcher goes on with the new recording, to its end.
TEST_F(FollowedFileTest, AWatcherFollowsTheGameIntoTheFileItsResumeWrites) {
    std::string stopped;
    for (const std::string& line : linesOf(recorded(" Vela\rk1 \r"))) {
        if (!line.starts_with("end") && !line.starts_with("cut")) {
            stopped += line;
        }
    }
    for (const std::string& old : {stopped, recorded(" Vela\rk1 \rq")}) {
        std::ofstream(path_, std::ios::trunc) << old;
        const int resumer = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(resumer, 0);
        ASSERT_EQ(::flock(resumer, LOCK_EX), 0);
        // The resumed game is at the North Square when the watcher has
        // caught up with it; its last key, the quit, comes later.
        const std::string resumedGame = recorded(" Vela\rk1 \rnq");
        const std::size_t lastKey = resumedGame.rfind("\nkey ");
        ASSERT_NE(lastKey, std::string::npos);
        const std::string atTheNorthSquare = resumedGame.substr(0, lastKey + 1);
        const std::string quit = resumedGame.substr(lastKey + 1);
        const std::string next = (folder_.path() / ".wyrmdelve-next").string();
        std::ofstream(next) << atTheNorthSquare;
        const int resumed = ::open(next.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(resumed, 0);
        ASSERT_EQ(::flock(resumed, LOCK_EX), 0);

        std::thread resume([&] {
            std::this_thread::sleep_for(milliseconds(150));
            ASSERT_EQ(::rename(next.c_str(), path_.c_str()), 0);
            std::this_thread::sleep_for(milliseconds(150));
            ASSERT_EQ(::write(resumed, quit.data(), quit.size()),
                      static_cast<ssize_t>(quit.size()));
            std::this_thread::sleep_for(milliseconds(150));
            ::close(resumed);
            std::this_thread::sleep_for(milliseconds(300));
            ::close(resumer);
        });
        FakeClock clock;
        TimedTerminal watcher(clock);
        watcher.press(milliseconds(10'000'000), "x");
        const SessionEnd end = followedReplay(path_)->play(watcher);
        resume.join();
        EXPECT_EQ(end.status, 0) << end.problem;
        const bool sawTheNewGame =
            std::any_of(watcher.shown.begin(), watcher.shown.end(), [](auto& s) {
                return testing::rowText(s.frame, 1).find("North Square") != std::string::npos ||
                       testing::rowText(s.frame, 2).find("North Square") != std::string::npos;
            });
        EXPECT_TRUE(sawTheNewGame);
        ASSERT_FALSE(watcher.shown.empty());
        EXPECT_NE(testing::rowText(watcher.shown.back().frame, 2).find("Thank You for playing"),
                  std::string::npos);
    }
}

TEST_F(FollowedFileTest, TheWatcherNeverHoldsUpTheGame) {
    FollowedFile source(path_);
    (void)drained(source);
    const int game = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(game, 0);
    EXPECT_EQ(::flock(game, LOCK_EX | LOCK_NB), 0) << "the watcher holds no lock";
    ::close(game);
}

}  // namespace
}  // namespace wyrm
