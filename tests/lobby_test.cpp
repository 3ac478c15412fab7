// The lobby a server runs for a player: its menu in the town's style, a new
// game recorded under the player's folder and continued at a later login,
// what it says when there is nothing to continue, watch or replay, and a
// lobby folder that cannot be one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/lobby_log.hpp"
#include "session/player_sessions.hpp"
#include "session/session.hpp"
#include "session/session_modes.hpp"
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

// Once its keys are out, the system ends the program (SIGTERM), as an admin
// letting a player go does.
class TerminatedTerminal : public KeptTerminal {
  public:
    std::string readKey() override {
        if (keysLeft() == 0) {
            throw EndRequested(SIGTERM);
        }
        return KeptTerminal::readKey();
    }
};

// The lobby's log, kept to be read.
class KeptLog : public LobbyLog {
  public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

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

    // One login with the log kept and a limit of sessions.
    SessionEnd loggedLogin(KeptTerminal& terminal, const std::string& keys, KeptLog& log,
                           unsigned sessionsAtOnce = kDefaultSessionsAtOnce) {
        terminal.type(keys);
        auto shared = std::shared_ptr<LobbyLog>(&log, [](LobbyLog*) {});
        auto mode =
            lobby({.dir = dir.string(), .player = "ann", .sessionsAtOnce = sessionsAtOnce}, shared);
        return mode->play(terminal);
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

TEST_F(LobbyTest, APreparedLobbyTouchesNothingUntilItHasTheTerminal) {
    PlayOptions options;
    options.lobbyDir = dir.string();
    options.player = "ann";
    {
        // Prepared, then refused its terminal, as from a pipe.
        Session session(options);
        session.abandon();
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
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

TEST_F(LobbyTest, TheLogSaysWhoLoggedInWhatTheyPlayedAndHowItEnded) {
    KeptLog log;
    {
        KeptTerminal terminal;
        const SessionEnd end = loggedLogin(terminal, "n Vela\rk1 \rnql", log);
        EXPECT_EQ(end.status, 0) << end.problem;
    }
    ASSERT_EQ(games().size(), 1U);
    const std::string game = games().front().string();
    {
        KeptTerminal terminal;
        terminal.type("cs");
        // The connection goes in the middle of the continued game.
        const SessionEnd end = loggedLogin(terminal, "", log);
        EXPECT_EQ(end.status, 1);
    }
    {
        KeptTerminal terminal;
        const SessionEnd end = loggedLogin(terminal, "r1ql", log);
        EXPECT_EQ(end.status, 0);
    }
    const std::vector<std::string> expected{
        "ann logged in",
        "ann began a new game: " + game,
        "ann's game " + game + " ended: quit; it can be continued",
        "ann left",
        "ann logged in",
        "ann continued a game: " + game,
        "ann's game " + game + " ended: cut by the loss of the terminal; it can be continued",
        "ann's session was ended by the loss of the terminal",
        "ann logged in",
        "ann is replaying a game: " + game,
        "ann stopped watching " + game,
        "ann left",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST(LobbyLogTest, EachEventIsOneLineNamingThePlayerTheGameAndHowItEnded) {
    auto kept = std::make_shared<KeptLog>();
    const PlayerLog log(kept, "bob");
    SessionEnd died;
    died.over = GameOver::HeroDied;
    SessionEnd mayor;
    mayor.over = GameOver::MayorsEnding;
    SessionEnd hungUp;
    hungUp.status = 128 + SIGHUP;
    log.begun(LobbyActivity::Watching, "ann", "a.rec");
    log.ended(LobbyActivity::Watching, "a.rec", SessionEnd::failed("a.rec: the replay diverged"));
    log.begun(LobbyActivity::Playing, "bob", "b.rec");
    log.ended(LobbyActivity::Playing, "b.rec", died);
    log.begun(LobbyActivity::Continuing, "bob", "c.rec");
    log.ended(LobbyActivity::Continuing, "c.rec", mayor);
    log.ended(LobbyActivity::Playing, "d.rec", hungUp);
    log.left(hungUp);
    const std::vector<std::string> expected{
        "bob is watching ann's game: a.rec",
        "bob stopped watching a.rec: a.rec: the replay diverged",
        "bob began a new game: b.rec",
        "bob's game b.rec ended: the hero died",
        "bob continued a game: c.rec",
        "bob's game c.rec ended: the mayor ended it",
        "bob's game d.rec ended: cut by a hang-up (SIGHUP); it can be continued",
        "bob's session was ended by a hang-up (SIGHUP)",
    };
    EXPECT_EQ(kept->lines, expected);
}

TEST_F(LobbyTest, ATerminatedGameEndsTheLobbyAndIsLeftToBeContinuedFromIt) {
    KeptLog log;
    TerminatedTerminal terminal;
    const SessionEnd end = loggedLogin(terminal, "n Vela\rk1 \r", log);
    EXPECT_EQ(end.status, 128 + SIGTERM);
    // No command line naming the server's files: the lobby continues it.
    EXPECT_EQ(end.notice, "");
    ASSERT_EQ(games().size(), 1U);
    const std::string game = games().front().string();
    const std::vector<std::string> expected{
        "ann logged in",
        "ann began a new game: " + game,
        "ann's game " + game + " ended: cut by a termination (SIGTERM); it can be continued",
        "ann's session was ended by a termination (SIGTERM)",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST_F(LobbyTest, APlayerWithTheMostSessionsOpenIsRefusedInOneLine) {
    std::filesystem::create_directory(dir / "sessions");
    // Another lobby of ann's holds the one place she has.
    const auto held = PlayerSession::take((dir / "sessions").string(), "ann", 1);
    ASSERT_TRUE(held.has_value());
    KeptLog log;
    KeptTerminal refused;
    const SessionEnd end = loggedLogin(refused, "l", log, 1);
    const std::string line =
        "ann has as many sessions open as a player may have at once (1): leave one first";
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.problem, line);
    EXPECT_TRUE(refused.frames.empty()) << "refused before the menu is drawn";
    EXPECT_EQ(log.lines, std::vector<std::string>{"ann was refused: " + line});

    // With room for two, she is in; another player's places are their own.
    KeptTerminal second;
    EXPECT_EQ(loggedLogin(second, "l", log, 2).status, 0);
    const auto bobs = PlayerSession::take((dir / "sessions").string(), "bob", 1);
    EXPECT_TRUE(bobs.has_value());
}

}  // namespace
}  // namespace wyrm
