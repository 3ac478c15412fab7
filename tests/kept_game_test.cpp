// The player's own kept games (--keep): the newest unfinished one is gone on
// with however many newer games are over, and a state folder that cannot
// keep a game leaves it played unkept, with one line to say so.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/listings.hpp"
#include "session/session.hpp"
#include "store/game_store.hpp"
#include "support/at_once.hpp"
#include "support/recorded_game.hpp"
#include "support/scratch_folder.hpp"
#include "support/watched_terminal.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;

// Whether any frame the terminal showed holds the text.
bool everShowed(const WatchedTerminal& terminal, const std::string& text) {
    // Looks through the frames one by one, so text that a later frame has replaced still counts.
    for (const Frame& frame : terminal.frames) {
        for (const auto& row : frame.cells) {
            std::string line;
            for (const Cell& cell : row) {
                // One cell gives one char, so the search suits ASCII text; text that runs on into
                // the next row is not found.
                line += static_cast<char>(cell.ch);
            }
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Points XDG_STATE_HOME at a scratch folder, so that games kept by a test land in its wyrmdelve
// subfolder and not in the state folder of whoever runs the tests.
class KeptGameTest : public ::testing::Test {
  protected:
    // The 1 replaces a value that is already set.
    void SetUp() override { ::setenv("XDG_STATE_HOME", dir.c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_STATE_HOME"); }

    // Queues the keys first, then plays one session with --keep and hands back how it ended.
    SessionEnd keep(WatchedTerminal& terminal, const std::string& keys) {
        terminal.type(keys);
        PlayOptions options;
        options.keep = true;
        Session session(options);
        return session.play(terminal);
    }

    // Must stay above dir, which is initialised from it: members are built in the order they are
    // declared.
    testing::ScratchFolder scratch{"kept"};
    const fs::path dir = scratch.path();
};

TEST_F(KeptGameTest, TheNewestUnfinishedGameIsGoneOnWithBehindNewerGamesOver) {
    const fs::path state = dir / "wyrmdelve";
    fs::create_directories(state);
    // The stream is a temporary, closed at the end of the statement, so the recording is fully
    // written before a session reads it.
    std::ofstream(state / "20261201-100000.rec") << recordedGame(3, " Vela\rk1 \r\rnq");
    std::ifstream death(fs::path(WYRMDELVE_RECORDINGS_DIR) / "death.rec");
    // Stream buffer iterators copy each byte, whitespace included, which the >> operator would
    // skip.
    const std::string over{std::istreambuf_iterator<char>(death), {}};
    // Seven finished games, named 20261210 to 20261216, all newer by name than the unfinished one
    // of 20261201.
    for (int day = 10; day < 17; ++day) {
        std::ofstream(state / ("202612" + std::to_string(day) + "-100000.rec")) << over;
    }
    WatchedTerminal terminal;
    const SessionEnd end = keep(terminal, "sq");
    EXPECT_EQ(end.status, 0) << end.problem;
    EXPECT_TRUE(everShowed(terminal, "North Square")) << "gone on with where it was left";
    EXPECT_FALSE(everShowed(terminal, "Enter your name")) << "no new game";
    EXPECT_EQ(end.notice, "to go on with this game: wyrmdelve --keep");
}

TEST_F(KeptGameTest, AStateFolderThatCannotKeepTheGameLeavesItPlayedUnkept) {
    // A plain file stands where the folder should be, so the folder cannot be made.
    std::ofstream(dir / "wyrmdelve") << "not a folder";
    WatchedTerminal terminal;
    const SessionEnd end = keep(terminal, " Vela\rk1 \r\rq");
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(everShowed(terminal, "Thank You for playing"));
    // The trouble is reported in problem while the status stays 0, since the game itself was
    // played to its end.
    EXPECT_EQ(end.problem, "cannot keep games in " + (dir / "wyrmdelve").string() +
                               ": it is not a folder; the game was played without being kept");
    EXPECT_TRUE(end.notice.empty()) << "nothing to go on with";
    // The one entry is the blocking file itself: nothing else was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(KeptGameTest, AKeptGameGoneOnWithByItsFileKeepsItsRowUpToDate) {
    const fs::path state = dir / "wyrmdelve";
    fs::create_directories(state);
    const fs::path file = state / "20261201-100000.rec";
    std::ofstream(file) << recordedGame(3, " Vela\rk1 \r\rnq");
    // Opens the store anew on each call, so the count comes from what was saved and not from an
    // object held since before the session. A missing row falls back to a default KeptGame.
    const auto keysKept = [&] {
        auto store = GameStore::open(state.string(), StoreLayout::Own);
        return store->index().find("20261201-100000.rec").value_or(KeptGame{}).keys;
    };
    const std::int64_t before = keysKept();
    // Makes sure the row is really there with keys in it; otherwise the comparison at the end
    // would prove nothing.
    ASSERT_GT(before, 0);
    WatchedTerminal terminal;
    terminal.type("snq");
    PlayOptions options;
    // The game is reached by its path, as --resume does, without --keep; its row in the index has
    // to follow all the same.
    options.resumeFrom = file.string();
    const SessionEnd end = Session(options).play(terminal);
    EXPECT_EQ(end.status, 0) << end.problem;
    // The Q that put it down is dropped; S, N and Q are new.
    EXPECT_EQ(keysKept(), before + 2);
}

TEST_F(KeptGameTest, TheListOfKeptGamesKeepsALongHerosNameApartFromTheClass) {
    const fs::path state = dir / "wyrmdelve";
    fs::create_directories(state);
    const std::string hero = "Velaminthorastrianderel";
    std::ofstream(state / "20261201-100000.rec") << recordedGame(3, " " + hero + "\rk1 \r\rnq");
    PlayOptions options;
    options.listGames = true;
    const Listing games = listingFor(options);
    EXPECT_EQ(games.status, 0);
    // The 23-letter name must appear whole, with a space before the class: a cut name or one run
    // into the class would not match.
    EXPECT_NE(games.text.find(hero + " Fighter"), std::string::npos) << games.text;
}

// Games begun in the same second choose the same name; each must still be
// kept, under a name of its own, whichever of them makes its file first.
TEST_F(KeptGameTest, NewKeptGamesBegunAtOnceAreEachKept) {
    constexpr int kGames = 16;
    fs::create_directories(dir / "wyrmdelve");
    (void)GameStore::open((dir / "wyrmdelve").string(), StoreLayout::Own);
    // Each call has its own terminal and session and shares just the folder. It returns true when
    // the session reports no problem, so the result counts the games that could not be kept.
    const int unkept = testing::failedAtOnce(kGames, [](int /*n*/) {
        WatchedTerminal terminal;
        terminal.type(" Vela\rk1 \rnq");
        PlayOptions options;
        options.keep = true;
        // Asks for a new game, so that no session goes on with an unfinished one that another has
        // just left.
        options.keepNew = true;
        return Session(options).play(terminal).problem.empty();
    });
    EXPECT_EQ(unkept, 0);
    std::size_t recordings = 0;
    for (const auto& entry : fs::directory_iterator(dir / "wyrmdelve")) {
        // Counts recordings alone, whatever else the store puts in its folder. Two games sharing
        // one file would leave fewer than 16, even if neither had reported a problem.
        recordings += entry.path().extension() == ".rec" ? 1U : 0U;
    }
    EXPECT_EQ(recordings, static_cast<std::size_t>(kGames));
}

}  // namespace
}  // namespace wyrm
