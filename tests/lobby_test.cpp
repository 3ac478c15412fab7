// The lobby a server runs for a player: its menu in the town's style, a new
// game recorded under the player's folder and continued at a later login,
// what it says when there is nothing to continue, watch or replay, and a
// lobby folder that cannot be one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recording/file/recording_file.hpp"
#include "recording/recording_format.hpp"
#include "session/lobby_folder.hpp"
#include "session/session.hpp"
#include "session/session_modes.hpp"
#include "support/recorded_game.hpp"
#include "support/scripted_terminal.hpp"
#include "support/snapshot.hpp"

namespace wyrm {
namespace {

// The scripted player, with every frame kept.
class KeptTerminal : public ScriptedTerminal {
  public:
    void present(const Frame& frame) override {
        ScriptedTerminal::present(frame);
        frames.push_back(frame);
    }
    std::vector<Frame> frames;
};

std::string rowOf(const Frame& frame, std::size_t row) {
    std::string text;
    for (const Cell& cell : frame.cells[row]) {
        text += static_cast<char>(cell.ch);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool shows(const Frame& frame, const std::string& text) {
    for (std::size_t r = 0; r < kRows; ++r) {
        if (rowOf(frame, r).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class LobbyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/wyrmdelve-lobby-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // One login: the keys typed, then the session's end.
    SessionEnd login(KeptTerminal& terminal, const std::string& keys) {
        terminal.type(keys);
        PlayOptions options;
        options.lobbyDir = dir.string();
        options.player = "ann";
        Session session(options);
        return session.play(terminal);
    }

    [[nodiscard]] std::vector<std::filesystem::path> games() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "players" / "ann")) {
            found.push_back(entry.path());
        }
        return found;
    }

    std::filesystem::path dir;
};

TEST_F(LobbyTest, TheMenuIsDrawnInTheTownsStyle) {
    KeptTerminal terminal;
    const SessionEnd end = login(terminal, "l");
    EXPECT_EQ(end.status, 0);
    ASSERT_FALSE(terminal.frames.empty());
    EXPECT_SCREEN(terminal.frames.front(), R"(
                            * The Wyrmdelve Lobby *
-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-
 Welcome, ann.
 Every game you play here is recorded: you can put it down and pick it up
 again later, and others can watch it as you play.
-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-

 [N]ew game
 [C]ontinue your unfinished game
 [W]atch a game in progress
 [R]eplay one of your games
 [L]eave

 What would you like to do?
 (N,C,W,R,L)
[foreground]
                            a aaa aaaaaaaaa aaaaa a
5555555555555555555555555555555555555555555555555555555555555555555555555555555
 22222222 2222
 22222 2222 222 2222 2222 22 222222222 222 222 222 22 2222 222 2222 22 22
 22222 222222 222 222222 222 22222 22 22 222 22222
5555555555555555555555555555555555555555555555555555555555555555555555555555555

 33333 3333
 3333333333 3333 3333333333 3333
 3333333 3 3333 33 33333333
 33333333 333 33 3333 33333
 3333333

 2222 22222 222 2222 22 222
 22222222222
)");
    // Nothing is made but the player's folder.
    EXPECT_TRUE(games().empty());
}

TEST_F(LobbyTest, AGameIsRecordedUnderThePlayersFolderAndContinuedAtTheNextLogin) {
    {
        KeptTerminal terminal;
        const SessionEnd end = login(terminal, "n Vela\rk1 \rnql");
        EXPECT_EQ(end.status, 0) << end.problem;
        ASSERT_GE(terminal.frames.size(), 2U);
        EXPECT_TRUE(shows(terminal.frames[terminal.frames.size() - 2], "Thank You for playing"))
            << "the game's farewell, then the lobby again";
        EXPECT_TRUE(shows(terminal.frames.back(), "The Wyrmdelve Lobby"));
    }
    ASSERT_EQ(games().size(), 1U);
    const std::string name = games().front().filename().string();
    EXPECT_TRUE(name.ends_with(".rec") && name.size() == 19) << name;

    KeptTerminal again;
    const SessionEnd end = login(again, "csql");
    EXPECT_EQ(end.status, 0) << end.problem;
    // Back at the North Square where the game was put down, then south.
    bool north = false;
    bool south = false;
    for (const Frame& frame : again.frames) {
        north = north || shows(frame, "* North Square *");
        south = south || (north && shows(frame, "* Town Square *"));
    }
    EXPECT_TRUE(north && south);
    EXPECT_EQ(games().size(), 1U) << "continued in the same file";

    PlayOptions check;
    check.replayFrom = games().front().string();
    check.verify = true;
    const Verdict verdict = Session(check).verify();
    EXPECT_EQ(verdict.status, 0) << verdict.line;
}

TEST_F(LobbyTest, TheLobbySaysWhenThereIsNothingToContinueWatchOrReplay) {
    struct Case {
        std::string key;
        std::string said;
    };
    const Case cases[] = {{"c", " You have no unfinished game."},
                          {"w", " Nobody is playing right now."},
                          {"r", " You have no games to replay yet."}};
    for (const Case& c : cases) {
        KeptTerminal terminal;
        const SessionEnd end = login(terminal, c.key + "l");
        EXPECT_EQ(end.status, 0);
        ASSERT_GE(terminal.frames.size(), 2U);
        EXPECT_EQ(rowOf(terminal.frames[1], 16), c.said);
        EXPECT_EQ(terminal.frames[1].cells[16][1].fg, 12) << c.key;
    }
}

// A game being resumed is caught up from its recording before its player
// takes over, and its file is replaced then: until that moment it is not
// offered to watch (a watcher would see only the old file), though it is
// no longer offered to continue either. A game being played is offered.
TEST_F(LobbyTest, AGameStillBeingCaughtUpToBeResumedIsNotOfferedToWatch) {
    const LobbyFolder folder(dir.string(), "ann");
    const std::string resumed = (dir / "players" / "ann" / "20261225-171530.rec").string();
    const std::string played = (dir / "players" / "ann" / "20261225-181530.rec").string();
    std::ofstream(resumed) << recordedGame(5, " Vela\rk1 \rq");
    const auto resume = resumedGame(resumed);
    const RecordingFile playing(played, false, recordingHeader("test", 5));
    const std::vector<LobbyGame> watchable = folder.gamesInProgress();
    ASSERT_EQ(watchable.size(), 1U);
    EXPECT_EQ(watchable.front().path, played);
    EXPECT_TRUE(folder.ownGames().empty());
}

TEST_F(LobbyTest, ALobbyThatIsNoFolderIsRefusedInOneLine) {
    const std::string file = (dir / "file").string();
    std::ofstream(file) << "x";
    PlayOptions options;
    options.lobbyDir = file;
    options.player = "ann";
    try {
        Session session(options);
        ADD_FAILURE() << "taken";
    } catch (const SessionProblem& problem) {
        EXPECT_EQ(std::string(problem.what()),
                  "cannot open the lobby " + file + ": it is not a folder");
    }
}

}  // namespace
}  // namespace wyrm
