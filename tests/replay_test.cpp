// Seeded games, recordings and replays played in-process: the same seed and
// keys give the same screens, a recording replays to the screen it ended
// on, and a replay that parts from its recording says where.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "play/play_game.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "session/session.hpp"
#include "state/game.hpp"
#include "support/recorded_game.hpp"
#include "support/scratch_folder.hpp"
#include "support/scripted_terminal.hpp"
#include "support/watched_terminal.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;

// Keys that make a Fighter, walk the town and the dungeon for a while and
// quit: enough rolls (creation, encounters, fights) that the seed shows.
const std::string kKeys = " Vela\rk1 \rnnn\rsswwli q";

// The watcher's keys that take a replay up to instant speed.
const std::string kInstant = "++++++";

// A recording file's question whether the program is on its way out.
const EndingAsked kNotEnding = [] { return false; };

// Plays a game with seeded dice on the terminal until it ends or the keys
// run out; the final screen.
Frame playOut(Terminal& terminal, std::uint64_t seed) {
    Dice dice(DiceSeed{seed});
    return playGame(terminal, dice).finalScreen;
}

// Plays the keys with the seed; every frame shown, in order.
std::vector<Frame> playSeeded(std::uint64_t seed, const std::string& keys) {
    WatchedTerminal terminal;
    terminal.type(keys);
    playOut(terminal, seed);
    return terminal.frames;
}

// Records a game played with the keys; the recording's text.
std::string recorded(std::uint64_t seed, const std::string& keys) {
    return recordedGame(seed, keys);
}

// The verdict has the status and says why, in one line.
void expectVerdict(const Verdict& verdict, int status, const std::string& because) {
    EXPECT_EQ(verdict.status, status) << verdict.line;
    EXPECT_NE(verdict.line.find(because), std::string::npos) << verdict.line;
    EXPECT_EQ(verdict.line.find('\n'), std::string::npos) << verdict.line;
}

// The game's screens among the frames shown: the bottom row, where a watched
// replay tells its state, left out, and a frame shown again only for that
// row counted once.
std::vector<Frame> gameScreens(const std::vector<Frame>& frames) {
    std::vector<Frame> screens;
    for (Frame frame : frames) {
        frame.cells[kRows - 1].fill(Cell{});
        if (screens.empty() || frameChecksum(screens.back()) != frameChecksum(frame)) {
            screens.push_back(frame);
        }
    }
    return screens;
}

// Plays the options' game on the terminal: it ends with status 0 and the
// farewell, its last frame, left on the screen.
void expectEndsInFarewell(const PlayOptions& options, WatchedTerminal& terminal) {
    Session session(options);
    const SessionEnd end = session.play(terminal);
    EXPECT_EQ(end.status, 0) << end.problem;
    ASSERT_TRUE(end.leave.has_value());
    EXPECT_EQ(frameChecksum(*end.leave), frameChecksum(terminal.frames.back()));
}

class ReplayTest : public ::testing::Test {
  protected:
    std::string file(const std::string& name, const std::string& text) {
        std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    Verdict verify(const std::string& text) {
        PlayOptions options;
        options.replayFrom = file("game.rec", text);
        options.verify = true;
        Session session(options);
        return session.verify();
    }

    testing::ScratchFolder scratch{"replay"};
    const fs::path folder = scratch.path();
};

TEST(SeededDice, TheSameSeedAndKeysGiveTheSameScreensAndAnotherSeedOthers) {
    const std::vector<Frame> first = playSeeded(7, kKeys);
    const std::vector<Frame> second = playSeeded(7, kKeys);
    ASSERT_GT(first.size(), 20U);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(frameChecksum(first[i]), frameChecksum(second[i])) << "frame " << i;
    }
    const std::vector<Frame> other = playSeeded(8, kKeys);
    bool differs = other.size() != first.size();
    for (std::size_t i = 0; !differs && i < first.size(); ++i) {
        differs = frameChecksum(first[i]) != frameChecksum(other[i]);
    }
    EXPECT_TRUE(differs) << "the rolls follow the seed";
}

TEST(SeededDice, NeighbouringSeedsRollUnrelatedDice) {
    std::vector<int> rolls;
    for (std::uint64_t seed = 0; seed < 600; ++seed) {
        Dice dice(DiceSeed{seed});
        rolls.push_back(dice.rollDie(6, 1));
    }
    int same = 0;
    for (std::size_t i = 1; i < rolls.size(); ++i) {
        same += rolls[i] == rolls[i - 1] ? 1 : 0;
    }
    EXPECT_LT(same, 160) << "about one in six neighbours match, as with unrelated dice";
}

TEST_F(ReplayTest, ARecordingReplaysToTheScreenItEndedOn) {
    const std::string text = recorded(7, kKeys);
    const std::size_t lastKey = text.rfind("\nkey ");
    EXPECT_EQ(text.substr(lastKey, 9), "\nkey 0 q ") << text;
    EXPECT_EQ(text.substr(lastKey + 17, 5), "\nend ") << text;
    expectVerdict(verify(text), 0, "22 keys replayed; the final screen is the recorded one");
}

TEST_F(ReplayTest, CtrlCAndACutOffGameReplayAsTheyWereRecorded) {
    // Ctrl-C at the name prompt ends in the farewell; a terminal that went
    // away at the class menu leaves that menu as the final screen.
    for (const std::string& keys : {std::string(" Ve\x03"), std::string(" Vela\rk")}) {
        const Verdict verdict = verify(recorded(3, keys));
        EXPECT_EQ(verdict.status, 0) << verdict.line;
    }
}

TEST_F(ReplayTest, AReplayThatPartsFromItsRecordingSaysAtWhichKey) {
    const std::string text = recorded(7, kKeys);
    struct Case {
        std::string text;
        std::string because;
    };
    std::string otherSeed = text;
    otherSeed.replace(otherSeed.find("seed 7"), 6, "seed 9");
    std::string otherKey = text;
    otherKey.replace(otherKey.find("key 0 n "), 7, "key 0 s");
    std::string otherEnd = text;
    otherEnd.replace(otherEnd.size() - 9, 8, "00000000");
    std::string cutShort = text.substr(0, text.rfind("key 0 q"));
    const std::string lastKey = text.substr(text.rfind("key 0 q"), 16);
    const Case cases[] = {
        {otherSeed,
         "diverged: after key 6 ('Enter', line 9) the screen differs from the recorded one "
         "(line 10)"},
        // The key that was changed is the one named, with its line.
        {otherKey, "diverged: after key 11 ('s', line 14) the screen differs"},
        {otherEnd, "every one of 22 keys played as recorded, but the final screen differs"},
        {text.substr(0, text.rfind("end ")) + lastKey + "\n",
         "the game ended after key 22 ('q', line 25), but the recording goes on with key 23 "
         "('q', line 26) (23 keys in all)"},
        {text.substr(0, text.rfind("end ")) + "interrupt 0 6cc014fe\n" +
             text.substr(text.rfind("end ")),
         "the game ended after key 22 ('q', line 25), but the recording goes on with a Ctrl-C "
         "(line 26)"},
        {text.substr(0, text.rfind("end ")) + "cut 0 6cc014fe\n" + text.substr(text.rfind("end ")),
         "but the recording goes on with a cut (line 26)"},
    };
    for (const Case& c : cases) {
        expectVerdict(verify(c.text), 1, c.because);
    }
    expectVerdict(verify(cutShort), 0, "21 keys replayed as recorded; the recording was cut short");
}

TEST_F(ReplayTest, AFaultyLineIsTheCheckVerdictWhereverItStands) {
    const std::string text = recorded(7, kKeys);
    const std::size_t firstEvent = text.find("key ");
    const std::size_t secondEvent = text.find("\nkey ", firstEvent) + 1;
    const std::string faulty = "key 10 Space 0000000g\n";
    // The first event is read as the replay begins, the others as it goes.
    for (const std::size_t at : {firstEvent, secondEvent}) {
        const std::string line = at == firstEvent ? "line 4" : "line 5";
        expectVerdict(verify(text.substr(0, at) + faulty + text.substr(at)), 1,
                      "game.rec: " + line + " has no screen checksum");
    }
}

// A file is judged by its lines, whatever its size: past 64 MiB (a hole
// here, which costs the disk nothing) it is read up to its first fault.
TEST_F(ReplayTest, AFileOfAnySizeIsReadToItsFirstFault) {
    const std::string text = recorded(7, kKeys);
    const std::string path = file("game.rec", text.substr(0, text.rfind("end ")));
    fs::resize_file(path, (std::uintmax_t{64} << 20U) + 1);
    PlayOptions options;
    options.replayFrom = path;
    options.verify = true;
    Session session(options);
    expectVerdict(session.verify(), 1,
                  "game.rec: line 26 holds characters no recording has: \\x00 at column 1");
}

TEST_F(ReplayTest, AnotherVersionsRecordingIsReplayedAndNamedWhenItParts) {
    std::string text = recorded(7, kKeys);
    text.replace(text.find("game 0.1.0"), 10, "game 0.0.1");
    text.replace(text.find("seed 7"), 6, "seed 9");
    expectVerdict(verify(text), 1, "(recorded by wyrmdelve 0.0.1, this is ");
}

TEST_F(ReplayTest, TheGameRecordsToAFileAndTheWatcherSeesTheSameScreensAgain) {
    PlayOptions options;
    options.recordTo = (folder / "game.rec").string();
    options.seed = 11;
    WatchedTerminal player;
    player.type(kKeys);
    expectEndsInFarewell(options, player);
    std::ifstream in(*options.recordTo);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str().starts_with("wyrmdelve-recording 2\ngame "));
    EXPECT_NE(text.str().find("\nseed 11\n"), std::string::npos);
    // The game wrote its end line, and the file checks out whole.
    EXPECT_NE(text.str().rfind("\nend "), std::string::npos);
    EXPECT_EQ(text.str().substr(text.str().rfind('\n', text.str().size() - 2) + 1, 4), "end ");
    {
        PlayOptions check;
        check.replayFrom = options.recordTo;
        check.verify = true;
        expectVerdict(Session(check).verify(), 0, "replayed; the final screen is the recorded one");
    }

    // Watched (at once: + up to instant), the same frames follow one another
    // up to the farewell.
    PlayOptions replay;
    replay.replayFrom = options.recordTo;
    WatchedTerminal watcher;
    watcher.type(kInstant);
    Session session(replay);
    const SessionEnd end = session.play(watcher);
    EXPECT_EQ(end.status, 0) << end.problem;
    const std::vector<Frame> watched = gameScreens(watcher.frames);
    const std::vector<Frame> played = gameScreens(player.frames);
    ASSERT_EQ(watched.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(frameChecksum(watched[i]), frameChecksum(played[i])) << i;
    }
}

TEST_F(ReplayTest, TheWatcherStopsTheReplayWithQAndItEndsInTheFarewell) {
    PlayOptions replay;
    replay.replayFrom = file("game.rec", recorded(7, kKeys));
    for (const std::string stop : {"q", "Q", "\x03"}) {
        WatchedTerminal watcher;
        watcher.type("x+-" + stop);
        expectEndsInFarewell(replay, watcher);
        EXPECT_LT(watcher.frames.size(), 10U) << "stopped during the title";
    }
}

// A long replay with no time to wait (at instant speed, or at any speed
// when its keys came with no gap, as here where the game was played
// in-process) still answers the watcher: Q and Ctrl-C stop it long before
// its end.
TEST_F(ReplayTest, WithNoTimeToWaitTheWatcherStillStopsTheReplay) {
    std::string keys = " Vela\rk1 \r";
    for (int i = 0; i < 1000; ++i) {
        keys += "ns";
    }
    PlayOptions replay;
    replay.replayFrom = file("game.rec", recorded(7, keys + "q"));
    WatchedTerminal whole;
    whole.type(kInstant);
    Session(replay).play(whole);
    for (const std::string& watching :
         {kInstant + "q", kInstant + "\x03", kInstant + "-q", std::string("+++++q")}) {
        WatchedTerminal watcher;
        watcher.type(watching);
        expectEndsInFarewell(replay, watcher);
        EXPECT_LT(watcher.frames.size(), whole.frames.size() / 2) << watching;
    }
}

TEST_F(ReplayTest, AtTheEndOfACutShortRecordingTheLastScreenWaitsForAKey) {
    const std::string text = recorded(7, " Vela\rk");
    PlayOptions replay;
    replay.replayFrom = file("game.rec", text);
    WatchedTerminal watcher;
    watcher.type(kInstant);
    Session session(replay);
    // No key from the watcher: the last screen stays (here the script runs
    // out, as a terminal that goes away would). Keys pressed before it
    // showed are no answer to it (see ReplayPace for the key that is).
    EXPECT_EQ(session.play(watcher).status, 1);
    EXPECT_EQ(watcher.keysLeft(), 0U);
}

TEST_F(ReplayTest, RecordingRefusesAnExistingFileUnlessForcedAndReplacesItWhole) {
    const std::string path = file("old.rec", "an old recording\n");
    PlayOptions options;
    options.recordTo = path;
    options.seed = 1;
    try {
        Session refused(options);
        ADD_FAILURE() << "an existing file was taken";
    } catch (const SessionProblem& problem) {
        EXPECT_NE(std::string(problem.what()).find("the file exists (--force replaces it)"),
                  std::string::npos);
    }
    std::ifstream old(path);
    std::string kept;
    std::getline(old, kept);
    EXPECT_EQ(kept, "an old recording");

    // Forced, the old recording stays until the game starts, then the new
    // one takes its place whole.
    const auto firstLine = [&path] {
        std::ifstream now(path);
        std::string first;
        std::getline(now, first);
        return first;
    };
    options.force = true;
    {
        Session replaced(options);
        EXPECT_EQ(firstLine(), "an old recording");
        WatchedTerminal player;
        replaced.play(player);
        EXPECT_EQ(firstLine(), "wyrmdelve-recording 2");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
}

TEST_F(ReplayTest, UnwritableAndUnreadableFilesAreOneLineProblems) {
    struct Case {
        bool record;
        std::string path;
        bool force;
        std::string because;
    };
    const std::string missing = (folder / "none" / "game.rec").string();
    const std::string linkToNothing = (folder / "link.rec").string();
    fs::create_symlink(folder / "nothing.rec", linkToNothing);
    // A terminal of its own (not the one the tests run on).
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminalPath = ptsname(terminal);
    const Case cases[] = {
        {true, linkToNothing, false,
         "it is a link to a file that does not exist (--force creates it)"},
        {true, terminalPath, true, "cannot record to " + terminalPath + ": it is a terminal"},
        {true, missing, false, "cannot record to " + missing + ": No such file or directory"},
        {true, folder.string(), true, "it is a folder"},
        {true, "/dev/full", true, "cannot record to /dev/full: it is a device, not a file"},
        {false, missing, false, "cannot read " + missing + ": No such file or directory"},
        {false, folder.string(), false, "it is a folder"},
        {false, file("empty.rec", ""), false, "empty.rec: this is not a wyrmdelve recording"},
        {false, "/dev/zero", false, "/dev/zero: this is not a wyrmdelve recording"},
    };
    for (const Case& c : cases) {
        PlayOptions options;
        (c.record ? options.recordTo : options.replayFrom) = c.path;
        options.force = c.force;
        options.seed = c.record ? std::optional<std::uint64_t>(1) : std::nullopt;
        try {
            Session session(options);
            ADD_FAILURE() << "prepared: " << c.path;
        } catch (const SessionProblem& problem) {
            const std::string message = problem.what();
            EXPECT_NE(message.find(c.because), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    close(terminal);
}

// A link is followed to the file it names, as the shell's redirection
// follows it: forced, a link to nothing yet makes that file, and stays.
TEST_F(ReplayTest, AForcedRecordingThroughALinkToNothingMakesTheFileItNames) {
    const std::string path = (folder / "game.rec").string();
    fs::create_symlink("nothing.rec", path);
    PlayOptions options;
    options.recordTo = path;
    options.force = true;
    Session session(options);
    WatchedTerminal player;
    session.play(player);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "nothing.rec")));
    std::ifstream recording(path);
    std::string first;
    std::getline(recording, first);
    EXPECT_EQ(first, "wyrmdelve-recording 2");
}

// A file that fills up (a full disk; here the file size limit, in a child
// process of its own) takes the lines it can and none in part: the game
// ends with a problem rather than by SIGXFSZ, and the recording still reads.
TEST_F(ReplayTest, ARecordingThatFillsUpKeepsEveryWholeLine) {
    const std::string path = (folder / "game.rec").string();
    const std::string header = recordingHeader("0.1.0", 1);
    const std::string line = "key 0 n 00000000\n";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{.rlim_cur = header.size() + 2 * line.size() + 5,
                           .rlim_max = RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            RecordingFile recording(path, false, header, kNotEnding);
            for (int i = 0; i < 10; ++i) {
                recording.writeLine(line);
            }
        } catch (const RecordingUnwritable& problem) {
            _exit(std::string(problem.what()).find("File too large") != std::string::npos ? 0 : 2);
        }
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, header + line + line);
    EXPECT_EQ(parseRecording(text).keyCount(), 2U);
}

TEST_F(ReplayTest, APipeWhoseReaderWentAwayIsAProblemNotADeath) {
    const std::string path = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RecordingFile recording(path, true, recordingHeader("0.1.0", 1), kNotEnding);
    close(reader);
    try {
        recording.writeLine("key 0 n 00000000\n");
        ADD_FAILURE() << "the write went nowhere without a word";
    } catch (const RecordingUnwritable& problem) {
        EXPECT_NE(std::string(problem.what()).find("Broken pipe"), std::string::npos)
            << problem.what();
    }
}

// A game that never started (no terminal to play on) leaves the folder as
// it found it: a new recording is removed, one it was to replace is kept.
TEST_F(ReplayTest, AnAbandonedRecordingLeavesTheFolderAsItWas) {
    struct Case {
        std::optional<std::string> old;  // the file already there, if any
        bool force;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {std::nullopt, true},
        {"an old recording\n", true},
    };
    for (const Case& c : cases) {
        const std::string path = (folder / "game.rec").string();
        if (c.old) {
            file("game.rec", *c.old);
        }
        PlayOptions options;
        options.recordTo = path;
        options.force = c.force;
        {
            Session session(options);
            session.abandon();
        }
        const auto left = std::distance(fs::directory_iterator(folder), fs::directory_iterator{});
        if (c.old) {
            std::ifstream kept(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), *c.old);
            EXPECT_EQ(left, 1) << "no temporary file is left behind";
        } else {
            EXPECT_EQ(left, 0) << "forced: " << c.force;
        }
        fs::remove(path);
    }
}

}  // namespace
}  // namespace wyrm
