// A game put down (Q, Ctrl-C, a lost terminal, a crash) is picked up again
// from its recording where the player left it, as often as the player
// likes; the file stays one game that checks out whole, and a game that is
// over, or a recording that no longer plays as recorded, is refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recording/file/recording_file.hpp"
#include "session/session.hpp"
#include "support/recording_file_fixture.hpp"
#include "support/watched_terminal.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;

struct Played {
    SessionEnd end;
    std::vector<Frame> frames;
};

Played play(const PlayOptions& options, const std::string& keys) {
    WatchedTerminal player;
    player.type(keys);
    Session session(options);
    Played played{.end = session.play(player), .frames = {}};
    played.frames = player.frames;
    return played;
}

PlayOptions recordTo(const std::string& path) {
    PlayOptions options;
    options.recordTo = path;
    options.seed = 21;
    return options;
}

PlayOptions resume(const std::string& path) {
    PlayOptions options;
    options.resumeFrom = path;
    return options;
}

Verdict verify(const std::string& path) {
    PlayOptions options;
    options.replayFrom = path;
    options.verify = true;
    return Session(options).verify();
}

std::string refusalOf(const PlayOptions& options) {
    try {
        Session session(options);
    } catch (const SessionProblem& problem) {
        return problem.what();
    }
    return "(not refused)";
}

// Makes a Fighter; the hero then stands in the Town Square.
const std::string kMakeHero = " Vela\rk1 \r";

using ResumeTest = RecordingFileTest;

TEST_F(ResumeTest, TheGameGoesOnWhereThePlayerLeftIt) {
    struct Case {
        std::string place;
        std::string before;  // the keys up to the place
        std::string quit;    // what put the game down there
    };
    const Case cases[] = {
        {"Q in the Town Square", kMakeHero, "q"},
        {"Ctrl-C at the name prompt", " Ve", "\x03"},
        {"Ctrl-C at the Armor Shop's prompt", kMakeHero + "wb", "\x03"},
        {"Q at the Stairwell", kMakeHero + "nnn\r", "q"},
        {"Ctrl-C at the construction notice's pause", kMakeHero + "nnn", "\x03"},
        {"a lost terminal at the class menu", " Vela\rk", ""},
    };
    for (const Case& c : cases) {
        const std::string path = at("game.rec");
        fs::remove(path);
        const Played first = play(recordTo(path), c.before + c.quit);
        // The screen the player saw when the game was put down: the last
        // one before the farewell (or the last, for a lost terminal).
        const Frame left = first.frames.at(first.frames.size() - (c.quit.empty() ? 1 : 2));
        EXPECT_EQ(first.end.notice.empty(), c.quit.empty()) << c.place << ": " << first.end.notice;

        const Played again = play(resume(path), "i");
        ASSERT_FALSE(again.frames.empty()) << c.place << ": " << again.end.problem;
        EXPECT_EQ(frameChecksum(again.frames.front()), frameChecksum(left)) << c.place;
        EXPECT_EQ(verify(path).status, 0) << c.place << ": " << verify(path).line;
    }
}

// A recording that simply stops (a crash: neither a quit, nor a cut, nor an
// end line) is gone on with after its last key, which stays in the file.
TEST_F(ResumeTest, ARecordingThatSimplyStopsGoesOnAfterItsLastKey) {
    const std::string path = at("game.rec");
    const Played first = play(recordTo(path), kMakeHero + "q");
    std::string text = contents(path);
    // The Q and the end line gone, as if the game had died before them.
    text.erase(text.rfind("\nkey ") + 1);
    put(path, text);
    const Frame left = first.frames.at(first.frames.size() - 2);

    const Played again = play(resume(path), "q");
    ASSERT_FALSE(again.frames.empty()) << again.end.problem;
    EXPECT_EQ(frameChecksum(again.frames.front()), frameChecksum(left));
    EXPECT_TRUE(contents(path).find(text.substr(text.find("\nkey "))) != std::string::npos)
        << "every key kept";
    const Verdict whole = verify(path);
    EXPECT_EQ(whole.status, 0) << whole.line;
    const std::size_t keys =
        static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) - 3;
    EXPECT_NE(whole.line.find(std::to_string(keys + 1) + " keys replayed"), std::string::npos)
        << whole.line;
}

// A terminal lost in the middle of a game is written down as a cut, the
// game's last event: the resume drops it and goes on from the screen before.
TEST_F(ResumeTest, ALostTerminalIsWrittenAsACutThatTheResumeDrops) {
    const std::string path = at("game.rec");
    const Played first = play(recordTo(path), kMakeHero + "nn");
    EXPECT_EQ(first.end.status, 1);
    const std::string text = contents(path);
    const std::size_t end = text.rfind("\nend ");
    ASSERT_NE(end, std::string::npos) << text;
    const std::size_t last = text.rfind('\n', end - 1) + 1;
    EXPECT_TRUE(text.substr(last).starts_with("cut ")) << text.substr(last);

    const Played again = play(resume(path), "q");
    ASSERT_FALSE(again.frames.empty()) << again.end.problem;
    EXPECT_EQ(frameChecksum(again.frames.front()), frameChecksum(first.frames.back()));
    const std::string continued = contents(path);
    EXPECT_EQ(continued.find("\ncut "), std::string::npos) << "the cut was dropped";
    EXPECT_EQ(verify(path).status, 0) << verify(path).line;
}

// Twenty times put down and picked up again, the game is the one played
// straight through with the same keys, and its file checks out whole.
TEST_F(ResumeTest, ManyQuitsAndResumesGiveTheGameOfOneSitting) {
    std::string keys = kMakeHero;
    for (int i = 0; i < 10; ++i) {
        keys += "nnn\rsswwlie";
    }
    const std::string path = at("game.rec");
    const std::size_t pieces = 20;
    const std::size_t step = keys.size() / pieces;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::string piece = keys.substr(i * step, i + 1 == pieces ? std::string::npos : step);
        const Played played = play(i == 0 ? recordTo(path) : resume(path), piece + "\x03");
        ASSERT_EQ(played.end.status, 0) << "piece " << i << ": " << played.end.problem;
    }
    const Played last = play(resume(path), "i");
    const Played straight = play(recordTo(at("straight.rec")), keys + "i");
    EXPECT_EQ(frameChecksum(last.frames.back()), frameChecksum(straight.frames.back()));
    const Verdict whole = verify(path);
    EXPECT_EQ(whole.status, 0) << whole.line;
    const std::string text = contents(path);
    EXPECT_TRUE(text.starts_with("wyrmdelve-recording 2\n"));
    std::size_t breaks = 0;
    for (std::size_t at = text.find("\nresumed "); at != std::string::npos;
         at = text.find("\nresumed ", at + 1)) {
        ++breaks;
    }
    EXPECT_EQ(breaks, pieces);
    EXPECT_EQ(text.find("\ninterrupt "), std::string::npos) << "every Ctrl-C was dropped";
}

TEST_F(ResumeTest, AGameOverOrARecordingThatNoLongerPlaysIsRefusedAndKept) {
    const std::string stored = WYRMDELVE_RECORDINGS_DIR;
    const std::string died = at("death.rec");
    fs::copy_file(stored + "/death.rec", died);
    const std::string ended = at("mayor.rec");
    fs::copy_file(stored + "/mayor_ending.rec", ended);
    const std::string tampered = at("tampered.rec");
    std::string text = contents(stored + "/town_walk.rec");
    text.replace(text.find("key 180 w 41a5c2bc"), 18, "key 180 n 41a5c2bc");
    put(tampered, text);
    const std::string broken = at("broken.rec");
    put(broken, "wyrmdelve-recording 1\ngame 0.1.0\nseed 1\nkey 5\n");
    struct Case {
        std::string path;
        std::string because;
    };
    const Case cases[] = {
        {died, "the game is over (the hero died), so it cannot be resumed"},
        {ended, "the game is over (the mayor ended it), so it cannot be resumed"},
        {tampered, "the replay diverged: after key 14 ('n', line 17) the screen differs"},
        {broken, "broken.rec: line 4 has 2 words where a 'key' line has 4"},
        {at("missing.rec"), "cannot resume " + at("missing.rec") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::string before = fs::exists(c.path) ? contents(c.path) : "";
        const std::string refused = refusalOf(resume(c.path));
        EXPECT_NE(refused.find(c.because), std::string::npos) << refused;
        EXPECT_EQ(refused.find('\n'), std::string::npos) << refused;
        if (fs::exists(c.path)) {
            EXPECT_EQ(contents(c.path), before) << c.path;
        }
    }
}

// A recording that changes between its check and its catch-up (nothing a
// game does, but a hand can) parts from the game while the resume catches
// up: the player is told so in one line, which names the version that made
// the recording where it is another, as a replay and a check say it.
TEST_F(ResumeTest, AResumeThatPartsFromItsRecordingSaysWhichVersionMadeIt) {
    const std::string path = at("game.rec");
    (void)play(recordTo(path), kMakeHero + "q");
    std::string text = contents(path);
    const std::size_t game = text.find("\ngame ") + 6;
    text.replace(game, text.find('\n', game) - game, "0.0.1");
    put(path, text);
    Session session(resume(path));
    // The first key's screen, as the recording saw it, is made another.
    const std::size_t key = text.find("\nkey ") + 1;
    const std::size_t checksum = text.find('\n', key) - 8;
    text[checksum] = text[checksum] == '0' ? '1' : '0';
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(checksum));
        file.put(text[checksum]);
    }
    WatchedTerminal player;
    const SessionEnd end = session.play(player);
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(end.problem.find(path + ": the replay diverged: "), std::string::npos) << end.problem;
    EXPECT_NE(end.problem.find(" (recorded by wyrmdelve 0.0.1, this is "), std::string::npos)
        << end.problem;
}

// The line after a game put down names the program as the player started
// it, quoted for the shell where it must be, so that it can be typed again.
TEST_F(ResumeTest, TheLineOnHowToGoOnNamesTheProgramAsItWasStarted) {
    const std::string path = at("game.rec");
    struct Case {
        std::string program;
        std::string named;
    };
    const Case cases[] = {
        {"wyrmdelve", "wyrmdelve"},
        {"./build/wyrmdelve", "./build/wyrmdelve"},
        {"/opt/my games/wyrmdelve", "'/opt/my games/wyrmdelve'"},
    };
    for (const Case& c : cases) {
        fs::remove(path);
        const std::string line = "to go on with this game: " + c.named + " --resume " + path;
        PlayOptions recorded = recordTo(path);
        recorded.program = c.program;
        EXPECT_EQ(play(recorded, kMakeHero + "q").end.notice, line);
        PlayOptions resumed = resume(path);
        resumed.program = c.program;
        EXPECT_EQ(play(resumed, "q").end.notice, line);
    }
}

// A resume that cannot write its file (a full disk; here the file size
// limit, in a child of its own) says that it cannot resume it, and leaves it.
TEST_F(ResumeTest, AResumeThatCannotWriteItsFileSaysSo) {
    const std::string path = at("game.rec");
    play(recordTo(path), kMakeHero + "q");
    const std::string kept = contents(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Session session(resume(path));
        const rlimit limit{.rlim_cur = 16, .rlim_max = RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        WatchedTerminal player;
        player.type("q");
        const SessionEnd end = session.play(player);
        _exit(end.status == 1 &&
                      end.problem == "cannot resume " + path + ": " + std::strerror(EFBIG)
                  ? 0
                  : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents(path), kept);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(ResumeTest, AFileAGameIsRecordingIsRefusedToASecondGame) {
    const std::string path = at("game.rec");
    play(recordTo(path), kMakeHero + "q");
    const std::string kept = contents(path);
    {
        Session playing(resume(path));
        for (const PlayOptions& second : {resume(path), [&] {
                                              PlayOptions forced = recordTo(path);
                                              forced.force = true;
                                              return forced;
                                          }()}) {
            const std::string refused = refusalOf(second);
            EXPECT_NE(refused.find("another game"), std::string::npos) << refused;
        }
    }
    EXPECT_EQ(contents(path), kept) << "nothing is lost";
    EXPECT_EQ(refusalOf(resume(path)), "(not refused)") << "the lock went with its holder";
}

// A copy taken while the game was writing a line (a backup) ends in part of
// one: the part is dropped with a note, for it never was a whole key, and
// the game goes on after the last whole line. --verify still names it.
TEST_F(ResumeTest, ACopyCutInItsLastLineGoesOnWithoutThatPart) {
    const std::string original = at("game.rec");
    const Played first = play(recordTo(original), kMakeHero + "n");
    ASSERT_EQ(first.end.status, 1) << "a lost terminal: no end line";
    // The copy caught the game writing its end line.
    const std::string whole = contents(original);
    const std::size_t endLine = whole.rfind('\n', whole.size() - 2) + 1;
    ASSERT_TRUE(whole.substr(endLine).starts_with("end ")) << whole.substr(endLine);
    const std::size_t length = whole.size() - endLine - 1;
    for (const std::size_t kept : {std::size_t{1}, length}) {
        const std::string copy = at("copy.rec");
        fs::remove(copy);
        put(copy, whole.substr(0, endLine + kept));
        const Verdict checked = verify(copy);
        EXPECT_EQ(checked.status, 1) << kept;
        EXPECT_NE(checked.line.find("is cut short (it has no line end)"), std::string::npos)
            << checked.line;

        const Played again = play(resume(copy), "sq");
        EXPECT_EQ(again.end.status, 0) << kept << ": " << again.end.problem;
        EXPECT_EQ(again.end.note, copy + ": its last line was cut short (" + std::to_string(kept) +
                                      " bytes with no line end, as by a copy taken mid-line) and "
                                      "was dropped: it never was a whole key");
        ASSERT_FALSE(again.frames.empty());
        EXPECT_EQ(frameChecksum(again.frames.front()), frameChecksum(first.frames.back()));
        EXPECT_EQ(verify(copy).status, 0) << verify(copy).line;
    }
    // A file of whole lines has nothing to note.
    const Played again = play(resume(original), "q");
    EXPECT_EQ(again.end.note, "");
}

TEST_F(ResumeTest, AFirstVersionRecordingIsContinuedAsTheCurrentOne) {
    const std::string path = at("walk.rec");
    fs::copy_file(std::string(WYRMDELVE_RECORDINGS_DIR) + "/town_walk.rec", path);
    const Played again = play(resume(path), "eq");
    EXPECT_EQ(again.end.status, 0) << again.end.problem;
    EXPECT_TRUE(contents(path).starts_with("wyrmdelve-recording 2\n"));
    const Verdict whole = verify(path);
    EXPECT_EQ(whole.status, 0) << whole.line;
    // Its 23 keys but the Q that put it down, and the two played since.
    EXPECT_NE(whole.line.find("24 keys replayed"), std::string::npos) << whole.line;
}

}  // namespace
}  // namespace wyrm
