// The lobby a server runs for a player: its menu in the town's style, a new
// game recorded under the player's folder and continued at a later login,
// what it says when there is nothing to continue, watch or replay, and a
// lobby folder that cannot be one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recording/file/recording_file.hpp"
#include "recording/recording_format.hpp"
#include "session/listings.hpp"
#include "session/lobby_log.hpp"
#include "session/lobby_settings.hpp"
#include "session/player_sessions.hpp"
#include "session/player_share.hpp"
#include "session/session.hpp"
#include "session/session_modes.hpp"
#include "support/recorded_game.hpp"
#include "support/scratch_folder.hpp"
#include "support/snapshot.hpp"
#include "support/watched_terminal.hpp"

namespace wyrm {
namespace {

// A user the tests are not: the lobby's, as its keeper (root) lists it.
constexpr uid_t kNobody = 65534;

// Rows are searched one at a time, counted from 1 as rowText counts them, so a text that the
// screen wraps onto a second row is not found. Look for a piece that fits on one row.
bool shows(const Frame& frame, const std::string& text) {
    for (int r = 1; r <= kRows; ++r) {
        if (testing::rowText(frame, r).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Once its keys are out, the system ends the program (SIGTERM), as an admin
// letting a player go does.
class TerminatedTerminal : public WatchedTerminal {
  public:
    // The check comes before the base class is asked, because a plain WatchedTerminal that runs
    // out of keys ends the session as a lost terminal. Throwing first makes the same moment look
    // like a signal instead.
    std::string readKey() override {
        if (keysLeft() == 0) {
            throw EndRequested(SIGTERM);
        }
        return WatchedTerminal::readKey();
    }
};

// The lobby's log, kept to be read.
class KeptLog : public LobbyLog {
  public:
    // The view is copied into a string of its own, so a line can be compared long after the
    // caller's buffer is gone.
    void write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

class LobbyTest : public ::testing::Test {
  protected:
    // One login: the keys typed, then the session's end.
    SessionEnd login(WatchedTerminal& terminal, const std::string& keys) {
        // The keys are queued before play starts, since play reads them until the session ends. A
        // script normally closes with l, which leaves the lobby; without it the terminal runs out
        // of keys and the status is no longer 0.
        terminal.type(keys);
        PlayOptions options;
        options.lobbyDir = dir.string();
        options.player = "ann";
        Session session(options);
        return session.play(terminal);
    }

    // One login with the log kept and a limit of sessions.
    SessionEnd loggedLogin(WatchedTerminal& terminal, const std::string& keys, KeptLog& log,
                           unsigned sessionsAtOnce = kDefaultSessionsAtOnce) {
        terminal.type(keys);
        // The log belongs to the test, usually as a local variable, so the shared pointer gets a
        // deleter that does nothing. With the ordinary deleter the last owner would delete an
        // object on the stack. The log must therefore outlive the mode, which it does, as the mode
        // ends with this function.
        auto shared = std::shared_ptr<LobbyLog>(&log, [](LobbyLog*) {});
        auto mode =
            lobby({.dir = dir.string(), .player = "ann", .sessionsAtOnce = sessionsAtOnce}, shared);
        return mode->play(terminal);
    }

    // The player's folder must exist already, made by a login or by put, or the iterator throws.
    // The order of the entries is unspecified, so callers take front() only after checking that
    // there is exactly one, or search the list by name.
    [[nodiscard]] std::vector<std::filesystem::path> games() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "players" / "ann")) {
            found.push_back(entry.path());
        }
        return found;
    }

    // A recording in a player's folder, as a game of theirs left it.
    std::filesystem::path put(const std::string& player, const std::string& name,
                              const std::string& text) const {
        // Making folders that exist already is no error, so put can be called repeatedly for one
        // player. The stream is a temporary, closed at the end of its statement, so the whole text
        // is in the file before the path is returned. An existing file of that name is replaced.
        const std::filesystem::path folder = dir / "players" / player;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    // A recording that cannot be opened gives an empty string and no error here, so a wrong name
    // shows up later, as a failure of the test that uses it.
    static std::string stored(const std::string& name) {
        std::ifstream in(std::filesystem::path(WYRMDELVE_RECORDINGS_DIR) / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The order of these two members matters: dir is initialised from scratch, and members are
    // built in the order they are declared.
    testing::ScratchFolder scratch{"lobby"};
    const std::filesystem::path dir = scratch.path();
};

// These keys go straight to a game through recordedGame, so they have neither the n that picks a
// new game in the menu nor the l that leaves the lobby. The closing n walks north and q puts the
// game down there.
const std::string kPutDownAtNorthSquare = " Vela\rk1 \r\rnq";

// Every frame drawn in the session is searched, not just the last. That makes it fit for checking
// absence too: a text that appeared for one frame and was drawn over is still found.
bool everShows(const WatchedTerminal& terminal, const std::string& text) {
    for (const Frame& frame : terminal.frames) {
        if (shows(frame, text)) {
            return true;
        }
    }
    return false;
}

TEST_F(LobbyTest, TheMenuIsDrawnInTheTownsStyle) {
    WatchedTerminal terminal;
    const SessionEnd end = login(terminal, "l");
    EXPECT_EQ(end.status, 0);
    ASSERT_FALSE(terminal.frames.empty());
    // The part under [foreground] repeats the screen cell by cell with a colour digit for each
    // character that is not blank: "[N]ew game" is matched by "33333 3333". A change to the
    // wording or to a column has to be made in both halves.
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
 [H]all of heroes
 [L]eave

 What would you like to do?
 (N,C,W,R,H,L)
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
 333333 33 333333
 3333333

 2222 22222 222 2222 22 222
 2222222222222
)");
    // Nothing is made but the player's folder.
    EXPECT_TRUE(games().empty());
}

TEST_F(LobbyTest, AGameIsRecordedUnderThePlayersFolderAndContinuedAtTheNextLogin) {
    {
        WatchedTerminal terminal;
        // The first n picks a new game in the menu and the rest up to q is played in it: the
        // second n walks north and q puts the game down. Only the final l is read by the lobby
        // again.
        const SessionEnd end = login(terminal, "n Vela\rk1 \rnql");
        EXPECT_EQ(end.status, 0) << end.problem;
        // The size is checked with an ASSERT because the next line subtracts 2 from an unsigned
        // number, which would wrap round to a huge index if fewer frames had been drawn.
        ASSERT_GE(terminal.frames.size(), 2U);
        EXPECT_TRUE(shows(terminal.frames[terminal.frames.size() - 2], "Thank You for playing"))
            << "the game's farewell, then the lobby again";
        EXPECT_TRUE(shows(terminal.frames.back(), "The Wyrmdelve Lobby"));
    }
    ASSERT_EQ(games().size(), 1U);
    const std::string name = games().front().filename().string();
    // Nineteen characters are a date, a dash, a time and the ending: 20261201-100000.rec is 8 + 1
    // + 6 + 4. A name with a number after the time, as for several games in one second, would be
    // longer.
    EXPECT_TRUE(name.ends_with(".rec") && name.size() == 19) << name;

    WatchedTerminal again;
    const SessionEnd end = login(again, "csql");
    EXPECT_EQ(end.status, 0) << end.problem;
    // Back at the North Square where the game was put down, then south.
    bool north = false;
    bool south = false;
    for (const Frame& frame : again.frames) {
        north = north || shows(frame, "* North Square *");
        // Town Square counts only once North Square has been seen, in this frame or an earlier
        // one. A game wrongly begun afresh, or resumed at the wrong place, could show the Town
        // Square without having passed the North Square, and must not satisfy the test.
        south = south || (north && shows(frame, "* Town Square *"));
    }
    EXPECT_TRUE(north && south);
    EXPECT_EQ(games().size(), 1U) << "continued in the same file";

    PlayOptions check;
    check.replayFrom = games().front().string();
    check.verify = true;
    // Verifying replays the file from its start, so status 0 shows that the keys of both logins
    // form one consistent recording, with no break where the second login took over.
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
                          {"r", " You have no games to replay yet."},
                          {"h", " No game has entered the hall of heroes yet."}};
    for (const Case& c : cases) {
        WatchedTerminal terminal;
        const SessionEnd end = login(terminal, c.key + "l");
        EXPECT_EQ(end.status, 0);
        ASSERT_GE(terminal.frames.size(), 2U);
        EXPECT_EQ(testing::rowText(terminal.frames[1], 18), c.said);
        // rowText counts rows from 1 while cells counts from 0, so row 18 above and cells[17] here
        // are the same row. Column 1 is looked at because each of these messages begins with a
        // space.
        EXPECT_EQ(terminal.frames[1].cells[17][1].fg, 12) << c.key;
    }
}

// A game being resumed is caught up from its recording before its player
// takes over, and its file is replaced then: until that moment it is not
// offered to watch (a watcher would see only the old file). A game being
// played is offered.
TEST_F(LobbyTest, AGameStillBeingCaughtUpToBeResumedIsNotOfferedToWatch) {
    const auto resumed = put("bob", "20261201-100000.rec", recordedGame(5, kPutDownAtNorthSquare));
    const auto played = put("carl", "20261202-100000.rec", "");
    // The call to put served to make carl's folder and the path. Its empty file is taken away
    // again so that RecordingFile starts the recording itself.
    std::filesystem::remove(played);
    // Nothing calls play on this, which leaves bob's game at the stage before its player takes
    // over. Both it and the recording below stay alive until the test ends, so the two games are
    // still held while ann looks at the list.
    const auto resume = resumedGame(resumed.string());
    const RecordingFile playing(played.string(), false, recordingHeader("test", 5),
                                [] { return false; });
    WatchedTerminal terminal;
    // w opens the list of games in progress, x is no choice in it and goes back to the menu, and l
    // leaves.
    const SessionEnd end = login(terminal, "wxl");
    EXPECT_EQ(end.status, 0) << end.problem;
    EXPECT_TRUE(everShows(terminal, "carl, since ")) << "the game being played";
    EXPECT_FALSE(everShows(terminal, "bob, since ")) << "the game being caught up";
}

// A refusal too long for a row (it names the file and says why) is shown
// whole, broken between words.
TEST_F(LobbyTest, ALongRefusalIsShownWholeOnTheRowsUnderTheMenu) {
    {
        WatchedTerminal terminal;
        login(terminal, "n Vela\rk1 \rnql");
    }
    ASSERT_EQ(games().size(), 1U);
    const std::string path = games().front().string();
    // The recording the lobby made keeps its name but gets new contents: a sound header and one
    // key line that is refused. The lobby therefore still lists the game, and trouble comes only
    // when it is picked.
    std::ofstream(path, std::ios::binary) << recordingHeader("0.1.0", 1) << "key 5 q 0000000g\n";
    PlayOptions check;
    check.replayFrom = path;
    check.verify = true;
    // The expected words come from verifying the same file, since they contain the path of a
    // scratch folder that cannot be written down here. The check that they exceed a row's width
    // matters: a shorter refusal would fit unbroken and the test would prove nothing.
    const std::string refusal = Session(check).verify().line;
    ASSERT_GT(refusal.size(), static_cast<std::size_t>(kColumns)) << refusal;

    WatchedTerminal terminal;
    login(terminal, "r1l");
    ASSERT_GE(terminal.frames.size(), 3U);
    const Frame& menu = terminal.frames[terminal.frames.size() - 1];
    const auto rowAt = [&](std::size_t row) {
        return testing::rowText(menu, static_cast<int>(row) + 1);
    };
    // The refusal stands on the rows after the menu's legend and a blank row.
    std::size_t first = 0;
    // The legend is looked for at the very start of a row, and the loop stops at the screen's end
    // if it is missing. The ASSERT after it then ends the test before a wrong row is used.
    while (first < kRows && rowAt(first).find(" (N,C,") != 0) {
        ++first;
    }
    ASSERT_LT(first, kRows) << "the menu's legend is not shown";
    // In the menu as drawn above, the legend is row 16, index 15 here. Adding 2 skips it and the
    // blank row and gives index 17, the same row 18 on which the short messages stand.
    first += 2;
    std::string shown;
    for (std::size_t row = first; row < kRows - 1 && !rowAt(row).empty(); ++row) {
        // The pieces are joined with one space, which puts back the space lost at each break. The
        // result equals the refusal only if no word was split, dropped or repeated.
        shown += (shown.empty() ? "" : " ") + rowAt(row);
        EXPECT_EQ(menu.cells[row][0].fg, 12) << "row " << row;
    }
    EXPECT_EQ(shown, refusal);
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
    // The folder is looked at after the block has closed, so the session's destructor has run as
    // well. Neither building, abandoning nor destroying it may leave even a players folder behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(LobbyTest, ALobbyThatIsNoFolderIsRefusedInOneLine) {
    const std::string file = (dir / "file").string();
    std::ofstream(file) << "x";
    PlayOptions options;
    options.lobbyDir = file;
    options.player = "ann";
    try {
        // This refusal comes from the constructor, before there is a terminal, unlike the one for
        // a player's own folder, which comes from play. If the constructor returns, ADD_FAILURE
        // reports it.
        Session session(options);
        ADD_FAILURE() << "taken";
    } catch (const SessionProblem& problem) {
        EXPECT_EQ(std::string(problem.what()),
                  "cannot open the lobby " + file + ": it is not a folder");
    }
}

TEST_F(LobbyTest, ContinueFindsTheUnfinishedGameBehindAnyNumberOfNewerGamesOver) {
    put("ann", "20261201-100000.rec", recordedGame(3, kPutDownAtNorthSquare));
    // Days 10 to 16 give seven finished games, all dated after the unfinished one of 1 December.
    // Continuing has to pass over each of them and not stop at the newest file or after a fixed
    // few.
    for (int day = 10; day < 17; ++day) {
        put("ann", "202612" + std::to_string(day) + "-100000.rec", stored("death.rec"));
    }
    WatchedTerminal terminal;
    const SessionEnd end = login(terminal, "csql");
    EXPECT_EQ(end.status, 0) << end.problem;
    EXPECT_TRUE(everShows(terminal, "* North Square *")) << "gone on with where it was left";
    EXPECT_FALSE(everShows(terminal, "You have no unfinished game"));
}

TEST_F(LobbyTest, TheReplayListIsInTrueOrderAndPaged) {
    const std::string game = recordedGame(3, kPutDownAtNorthSquare);
    // Twelve games, three of them in one second.
    put("ann", "20261225-171530.rec", game);
    put("ann", "20261225-171530-2.rec", game);
    put("ann", "20261225-171530-10.rec", game);
    // Days 10 to 18 add nine games to the three above. With nine to a page, page one holds the
    // three of December and then 18 down to 13 November, which leaves 12, 11 and 10 for page two.
    for (int day = 10; day < 19; ++day) {
        put("ann", "202611" + std::to_string(day) + "-100000.rec", game);
    }
    // Page one, the next page, and back.
    WatchedTerminal terminal;
    // Frame 0 is the menu, and each key brings the next frame: r the first page, n the second, p
    // the first again. So frames 1 and 3 must list the same rows. Then x goes back and l leaves.
    login(terminal, "rnpxl");
    const auto listed = [&](std::size_t frame) {
        std::vector<std::string> rows;
        for (int r = 6; r < 15; ++r) {
            rows.push_back(testing::rowText(terminal.frames.at(frame), r));
        }
        return rows;
    };
    const std::string hero = " UTC: Vela the Fighter, level 1, put down";
    const std::vector<std::string> first = listed(1);
    EXPECT_EQ(first[0], " [1] 2026-12-25 17:15" + hero);
    EXPECT_EQ(first[8], " [9] 2026-11-13 10:00" + hero);
    EXPECT_EQ(testing::rowText(terminal.frames[1], 16),
              " Which one? (1-9, N next page, any other key goes back)");
    EXPECT_TRUE(shows(terminal.frames[2], " Your games (page 2)"));
    EXPECT_EQ(testing::rowText(terminal.frames[2], 6), " [1] 2026-11-12 10:00" + hero);
    EXPECT_EQ(testing::rowText(terminal.frames[2], 8), " [3] 2026-11-10 10:00" + hero);
    // The question moves up with the length of the list: nine games fill rows 6 to 14 and put it
    // on row 16, three end at row 8 and put it on row 10, after one blank row each time.
    EXPECT_EQ(testing::rowText(terminal.frames[2], 10),
              " Which one? (1-3, P previous page, any other key goes back)");
    EXPECT_EQ(listed(3), first);
}

TEST_F(LobbyTest, AGameTheSamePlayerPlaysInAnotherSessionIsNamedAndMayBeWatched) {
    const auto newest = put("ann", "20261202-100000.rec", recordedGame(3, kPutDownAtNorthSquare));
    put("ann", "20261201-100000.rec", recordedGame(4, kPutDownAtNorthSquare));
    // The other session holds the game's recording.
    const auto other = RecordingFile::toContinue(newest.string(), [] { return false; });
    WatchedTerminal terminal;
    const SessionEnd end = login(terminal, "cxl");
    EXPECT_EQ(end.status, 0) << end.problem;
    ASSERT_GE(terminal.frames.size(), 2U);
    EXPECT_TRUE(shows(terminal.frames[1], " Your game is being played in another session."));
    EXPECT_TRUE(shows(terminal.frames[1], " [W]atch it, or any other key goes back"));
    EXPECT_FALSE(everShows(terminal, "North Square")) << "no older game resumed without a word";
}

TEST_F(LobbyTest, LinksInThePlayersFoldersAreNeverListedNorFollowed) {
    const auto game = put("bob", "20261201-100000.rec", recordedGame(3, kPutDownAtNorthSquare));
    put("ann", "20261130-100000.rec", recordedGame(4, kPutDownAtNorthSquare));
    // The link is dated later than ann's own game, so if it were listed it would take place 1 and
    // push hers to 2. The checks below would notice either change.
    std::filesystem::create_symlink(game, dir / "players" / "ann" / "20261202-100000.rec");
    std::filesystem::create_directory_symlink(dir / "players" / "bob", dir / "players" / "cid");
    WatchedTerminal terminal;
    login(terminal, "rxl");
    EXPECT_TRUE(shows(terminal.frames.at(1), " [1] 2026-11-30 10:00"));
    EXPECT_FALSE(shows(terminal.frames.at(1), " [2]")) << "the link is not listed";

    // A player whose own folder is a link is refused it, once the lobby has
    // the terminal (it touches nothing before).
    PlayOptions options;
    options.lobbyDir = dir.string();
    options.player = "cid";
    WatchedTerminal cids;
    const SessionEnd refused = Session(options).play(cids);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.problem.find("is not a folder"), std::string::npos) << refused.problem;
}

TEST_F(LobbyTest, TheHallOfHeroesListsTheBestGamesOverTheMayorsEndingFirst) {
    // Bob's death is the newer game and ann's ending the older one. A hall sorted by date would
    // put bob first, so the order checked below can only come from how the games ended.
    put("bob", "20261201-100000.rec", stored("death.rec"));
    put("ann", "20261130-100000.rec", stored("mayor_ending.rec"));
    put("ann", "20261129-100000.rec", recordedGame(4, kPutDownAtNorthSquare));
    // Bob's game is entered at his login.
    PlayOptions bob;
    bob.lobbyDir = dir.string();
    bob.player = "bob";
    WatchedTerminal bobs;
    bobs.type("l");
    Session(bob).play(bobs);
    WatchedTerminal terminal;
    login(terminal, "hxl");
    const Frame& hall = terminal.frames.at(1);
    EXPECT_TRUE(shows(hall, " The hall of heroes"));
    EXPECT_TRUE(testing::rowText(hall, 6).starts_with(" [1] ")) << testing::rowText(hall, 6);
    EXPECT_TRUE(testing::rowText(hall, 6).ends_with("mayor's ending (ann)"))
        << testing::rowText(hall, 6);
    EXPECT_TRUE(testing::rowText(hall, 7).ends_with("died (bob)")) << testing::rowText(hall, 7);
    EXPECT_FALSE(shows(hall, " [3]")) << "a game put down is not over";
}

TEST_F(LobbyTest, APlayersShareOfTheServerIsKeptAndAGameThatReachesItIsCutCleanly) {
    std::ofstream(dir / "lobby.conf") << "# the keeper's settings\ndisk-per-player = 1\n"
                                         "games-per-player = 3\n";
    // Another recording fills all of the megabyte but some 600 bytes.
    const auto filler =
        put("ann", "20261101-000000.rec", std::string(1024 * 1024 - 600, 'x') + "\n");
    WatchedTerminal terminal;
    const SessionEnd end = login(terminal, "n Vela\rk1 \r\r" + std::string(60, 'z') + "cl");
    EXPECT_EQ(end.status, 0) << end.problem;
    EXPECT_TRUE(everShows(terminal,
                          " Your share of the server's disk is full: the game goes on once room "
                          "is made."));
    EXPECT_TRUE(shows(terminal.frames.back(),
                      " Your share of the server's disk is full: ask its keeper to make room."))
        << "nothing to continue it with yet";
    // What was recorded plays as recorded, up to where it was cut.
    std::filesystem::path cut;
    // Two files are in the folder now, in no certain order, so the cut game is found as the one
    // that is not the filler.
    for (const auto& game : games()) {
        if (game != filler) {
            cut = game;
        }
    }
    PlayOptions check;
    check.replayFrom = cut.string();
    check.verify = true;
    const Verdict verdict = Session(check).verify();
    EXPECT_EQ(verdict.status, 0) << verdict.line;

    // Room made: the game goes on.
    std::filesystem::remove(filler);
    WatchedTerminal again;
    login(again, "c" + std::string(3, 'l') + "ql");
    EXPECT_TRUE(everShows(again, "* Town Square *"))
        << testing::writeSnapshot(again.frames.at(1), false, false);

    // As many games as the server keeps for a player: no new one.
    put("ann", "20261102-000000.rec", recordedGame(4, kPutDownAtNorthSquare));
    // The count is exact: the cut game, the one put just before and this one make three, the limit
    // set in lobby.conf. The filler was removed earlier and no longer counts.
    put("ann", "20261103-000000.rec", recordedGame(5, kPutDownAtNorthSquare));
    WatchedTerminal full;
    login(full, "nl");
    EXPECT_EQ(testing::rowText(full.frames.at(1), 18),
              " You keep 3 games, as many as this server keeps for a player.");
}

TEST_F(LobbyTest, TheHallOfHeroesIsPrintedForTheLobbysKeeper) {
    put("bob", "20261201-100000.rec", stored("death.rec"));
    put("ann", "20261130-100000.rec", stored("mayor_ending.rec"));
    std::string tampered = stored("mayor_ending.rec");
    // One key is exchanged for another of the same length, so everything else in the file stays as
    // it was. If the text were missing from the recording, replace would throw on the position
    // npos, and the test would fail instead of passing with an unchanged file.
    tampered.replace(tampered.find("key 180 V "), 10, "key 180 W ");
    put("cid", "20261129-100000.rec", tampered);
    PlayOptions options;
    options.hall = true;
    options.hallOf = dir.string();
    const Listing hall = listingFor(options);
    EXPECT_EQ(hall.status, 0);
    const std::size_t mayor = hall.text.find(": mayor's ending (ann, 2026-11-30 10:00)");
    const std::size_t death = hall.text.find(": died (bob, 2026-12-01 10:00)");
    // Both positions are checked against npos before they are compared. As npos is the largest
    // value, a missing death line would otherwise still count as coming after the mayor's.
    EXPECT_NE(mayor, std::string::npos) << hall.text;
    EXPECT_NE(death, std::string::npos) << hall.text;
    EXPECT_LT(mayor, death) << hall.text;
    EXPECT_EQ(hall.text.find("cid"), std::string::npos) << "the tampered game never enters";
    EXPECT_NE(hall.text.find("wyrmdelve --replay " + (dir / "players" / "ann").string()),
              std::string::npos)
        << hall.text;
}

TEST_F(LobbyTest, AKeeperWhoIsNotTheLobbysUserListsItWithoutWritingIntoIt) {
    put("ann", "20261130-100000.rec", stored("mayor_ending.rec"));
    // The lobby is another user's (root lists it), or cannot be written.
    const bool asRoot = ::geteuid() == 0;
    // Root is not held back by permission bits, so for root the folder is given to another user.
    // For anyone else, write permission is removed, which leaves the entries readable but lets
    // none be created.
    if (asRoot) {
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
    } else {
        std::filesystem::permissions(
            dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    PlayOptions options;
    options.hall = true;
    options.hallOf = dir.string();
    const Listing hall = listingFor(options);
    EXPECT_EQ(hall.status, 0) << hall.text;
    EXPECT_NE(hall.text.find(": mayor's ending (ann, 2026-11-30 10:00)"), std::string::npos)
        << hall.text;
    // No index of the keeper's, nor its log, that the lobby's user could
    // not write: the list came from the recordings.
    for (const char* file : {"games.sqlite", "games.sqlite-wal", "games.sqlite-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(dir / file)) << file;
    }
    if (asRoot) {
        options.hall = false;
        options.reindex = true;
        const Listing reindex = listingFor(options);
        EXPECT_EQ(reindex.status, 1);
        EXPECT_NE(reindex.text.find("the index of " + dir.string() + " is its owner's"),
                  std::string::npos)
            << reindex.text;
        EXPECT_FALSE(std::filesystem::exists(dir / "games.sqlite"));
    }
    // The permissions are given back so that the scratch folder can be removed afterwards. After
    // the folder is made read-only, the checks are EXPECTs, which do not leave the test early, so
    // this line is still reached when one fails.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
}

TEST_F(LobbyTest, SettingsTheLobbyPassesOverAreToldToItsKeeper) {
    // As a keeper may write them: a comment after a number, a misspelt
    // name, a line that is no setting; around lines that are sound.
    std::ofstream(dir / "lobby.conf") << "# the keeper's settings\n"
                                         "\n"
                                         "disk-per-player = 500   # megabytes\n"
                                         "games-per-player = 3\n"
                                         "store-postgres = host=db dbname=wyrmdelve\n"
                                         "  lease-seconds = 60\n"
                                         "lease-seconds = ten minutes\n"
                                         "sessions 3\n";
    const std::string file = dir.string() + "/lobby.conf";
    const std::vector<std::string> passedOver{
        file +
            " line 3: disk-per-player is a whole number, not \"500   # megabytes\": its "
            "default holds",
        file + " line 5: no setting is called \"store-postgres\"",
        file + " line 7: lease-seconds is a whole number, not \"ten minutes\": its default holds",
        file + " line 8: it is no setting (NAME = VALUE)",
    };
    EXPECT_EQ(settingsPassedOver(dir.string()), passedOver);
    EXPECT_TRUE(settingsPassedOver((dir / "no-such-lobby").string()).empty());
    EXPECT_EQ(shareIn(dir.string()).bytes, PlayerShare{}.bytes) << "the default holds";
    EXPECT_EQ(shareIn(dir.string()).games, 3U);

    // In the server's log at each login, after the login itself.
    KeptLog log;
    WatchedTerminal terminal;
    EXPECT_EQ(loggedLogin(terminal, "l", log).status, 0);
    std::vector<std::string> expected{"ann logged in"};
    for (const std::string& line : passedOver) {
        expected.push_back("ann's lobby passed over " + line);
    }
    expected.emplace_back("ann left");
    EXPECT_EQ(log.lines, expected);

    // And on standard error before the keeper's lists of the lobby.
    PlayOptions options;
    options.hall = true;
    options.hallOf = dir.string();
    EXPECT_EQ(settingsNotes(options), "wyrmdelve: passed over " + passedOver[0] +
                                          "\nwyrmdelve: passed over " + passedOver[1] +
                                          "\nwyrmdelve: passed over " + passedOver[2] +
                                          "\nwyrmdelve: passed over " + passedOver[3] + "\n");
}

TEST_F(LobbyTest, TheLogSaysWhoLoggedInWhatTheyPlayedAndHowItEnded) {
    KeptLog log;
    {
        WatchedTerminal terminal;
        const SessionEnd end = loggedLogin(terminal, "n Vela\rk1 \rnql", log);
        EXPECT_EQ(end.status, 0) << end.problem;
    }
    ASSERT_EQ(games().size(), 1U);
    const std::string game = games().front().string();
    {
        WatchedTerminal terminal;
        // The keys are typed here and loggedLogin is given none to add. After c and s nothing is
        // left to read, which the session takes as the loss of its terminal: status 1, with the
        // game still open to be continued.
        terminal.type("cs");
        // The connection goes in the middle of the continued game.
        const SessionEnd end = loggedLogin(terminal, "", log);
        EXPECT_EQ(end.status, 1);
    }
    {
        WatchedTerminal terminal;
        // Here q stops the replay, not a game, so the log speaks of watching and says nothing of
        // how a game ended.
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
    // A session ended by a signal has 128 plus the signal's number as its status, 129 for SIGHUP
    // on Linux. The log works back from that number to the words for a hang-up, both for the game
    // and for the whole session.
    hungUp.status = 128 + SIGHUP;
    log.begun(LobbyActivity::Watching, "ann", "a.rec");
    log.ended(LobbyActivity::Watching, "a.rec", SessionEnd::failed("a.rec: the replay diverged"));
    log.begun(LobbyActivity::Playing, "bob", "b.rec");
    log.ended(LobbyActivity::Playing, "b.rec", died);
    log.begun(LobbyActivity::Continuing, "bob", "c.rec");
    log.ended(LobbyActivity::Continuing, "c.rec", mayor);
    // This game was not announced with begun. Each call makes its line from its own arguments
    // alone, so ended does not depend on an earlier call.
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
    // The request passes through the game and then the lobby instead of returning to the menu, so
    // the log below has one line for the game and one for the session. SIGTERM is 15, which makes
    // the status 143.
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
    // No lobby has run here yet, so the folder for the places is made by hand. The place taken
    // next is kept in a variable to the end of the test: it is what fills ann's limit of 1, and
    // she still has it when the limit is 2.
    std::filesystem::create_directory(dir / "sessions");
    // Another lobby of ann's holds the one place she has.
    const auto held = PlayerSession::take((dir / "sessions").string(), "ann", 1);
    ASSERT_TRUE(held.has_value());
    KeptLog log;
    WatchedTerminal refused;
    const SessionEnd end = loggedLogin(refused, "l", log, 1);
    const std::string line =
        "ann has as many sessions open as a player may have at once (1): leave one first";
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.problem, line);
    EXPECT_TRUE(refused.frames.empty()) << "refused before the menu is drawn";
    // A refused player leaves just this one line, with neither a login before it nor a leaving
    // after it.
    EXPECT_EQ(log.lines, std::vector<std::string>{"ann was refused: " + line});

    // With room for two, she is in; another player's places are their own.
    WatchedTerminal second;
    EXPECT_EQ(loggedLogin(second, "l", log, 2).status, 0);
    // Bob asks with a limit of 1 while ann holds a place in the same folder, so he gets his only
    // if places are counted for each player apart.
    const auto bobs = PlayerSession::take((dir / "sessions").string(), "bob", 1);
    EXPECT_TRUE(bobs.has_value());
}

}  // namespace
}  // namespace wyrm
