// The store of games against real SQLite files in a scratch folder: the
// cases every engine of the index passes alike, and SQLite's own: rebuilt
// after the index is deleted or damaged or of another schema, many programs
// writing at once, a writer killed mid-write, a folder at the file size limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/game_store.hpp"
#include "store/sqlite_index.hpp"
#include "support/at_once.hpp"
#include "support/recorded_game.hpp"
#include "support/scratch_folder.hpp"
#include "support/store_engine_cases.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;
using testing::row;
using testing::StoreEngine;
using testing::StoreEngineTest;

// Checks that the SQLite index can be lost, damaged, outdated, fought over or cut off mid-write
// without harm to the store. Each test works in a scratch folder, either through GameStore, which
// fills the index from the recordings, or on SqliteIndex directly, which starts empty when made
// anew. The tests of many writers, of a kill and of the size limit fork children, which report
// through their exit status or a pipe, since only the parent's expectations count. The parent
// holds no index open while it forks, because an SQLite connection must not be carried into a
// child.
class StoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<GameStore> open() { return GameStore::open(dir.string(), StoreLayout::Lobby); }

    testing::ScratchFolder scratch{"store"};
    // Must stay declared after scratch, as members are initialised in order of declaration.
    const fs::path dir = scratch.path();
};

TEST_F(StoreTest, TheIndexIsFilledFromTheRecordingsAndRebuiltAfterDeletionAndDamage) {
    testing::putLearntGames(dir);
    // The store lives only as long as one call, so the index is closed before its files are
    // deleted or overwritten.
    const auto expectRows = [&](const std::string& when) {
        auto store = open();
        testing::expectLearntGames(*store, dir, when);
    };
    expectRows("made from the recordings");
    expectRows("opened again");
    fs::remove(dir / "games.sqlite");
    // A write-ahead log left behind would belong to a database that is gone. Removing a file that
    // does not exist is no error here.
    fs::remove(dir / "games.sqlite-wal");
    expectRows("after the index was deleted");
    {
        // Opening for both reading and writing keeps the old contents, so just the first 4096
        // bytes change, the SQLite header among them. The block closes the stream, and so flushes
        // it, before the next opening.
        std::fstream damage(dir / "games.sqlite", std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(0);
        damage << std::string(4096, 'x');
    }
    expectRows("after the index was damaged");
}

TEST_F(StoreTest, DamageFoundInUseHasTheIndexMadeAgainAtTheNextOpening) {
    const std::string file = (dir / "games.sqlite").string();
    {
        SqliteIndex index(file, dir.string());
        std::vector<KeptGame> games;
        for (int n = 0; n < 3000; ++n) {
            KeptGame game;
            game.file = "players/p/" + std::to_string(n) + ".rec";
            game.player = "p";
            game.hero = std::string(40, 'h');
            games.push_back(game);
        }
        index.enterFound(games);
    }
    const auto size = fs::file_size(file);
    {
        std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
        // Damage in the middle leaves the header readable, so opening alone may not notice it. The
        // 3000 rows make the file large enough for this to land among its pages.
        damage.seekp(static_cast<std::streamoff>(size / 2));
        damage << std::string(16384, '\x5a');
    }
    bool found = false;
    // The damage may show in either of two ways: the index is made anew on opening, or reading the
    // rows throws a StoreProblem.
    try {
        SqliteIndex index(file, dir.string());
        found = index.opened() == SqliteIndex::Opened::Made;
        (void)index.everyGameOf("p", {0, 5000});
    } catch (const StoreProblem&) {
        found = true;
    }
    EXPECT_TRUE(found) << "the damage went unnoticed";
    SqliteIndex again(file, dir.string());
    EXPECT_EQ(again.opened(), SqliteIndex::Opened::Made);
    EXPECT_EQ(again.countOf("p"), 0U) << "to be filled from the recordings";
}

TEST_F(StoreTest, AnIndexOfAnotherSchemaIsMadeAgain) {
    testing::putRecording(dir, "ann", "20261225-171530.rec",
                          recordedGame(7, testing::kPutDownKeys));
    // Version 0 is what SQLite reports for a file whose user_version was never set; the other is
    // one newer than this program knows.
    for (const int version : {0, SqliteIndex::kSchemaVersion + 1}) {
        for (const char* file : {"games.sqlite", "games.sqlite-wal", "games.sqlite-shm"}) {
            fs::remove(dir / file);
        }
        {
            // An index as another version of the program would leave it.
            SqliteIndex made((dir / "games.sqlite").string(), dir.string());
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "games.sqlite").string().c_str(), &db), SQLITE_OK);
        // The table loses its columns as well as its version, so an index wrongly kept could not
        // answer the query for ann. The one game found must come from the recording.
        const std::string sql =
            "DROP TABLE games; CREATE TABLE games (file TEXT); "
            "PRAGMA user_version = " +
            std::to_string(version);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        auto store = open();
        EXPECT_EQ(store->index().gamesOf("ann", {0, 10}).size(), 1U) << version;
    }
}

TEST_F(StoreTest, ManyProgramsWriteAtOnceAndNoneIsToldTheIndexIsLocked) {
    constexpr int kWriters = 200;
    const std::string file = (dir / "games.sqlite").string();
    { SqliteIndex made(file, dir.string()); }
    std::vector<pid_t> writers;
    for (int n = 0; n < kWriters; ++n) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must leave by _exit on each path; otherwise it would go on with the parent's
        // loop, fork writers of its own and run the rest of the test.
        if (pid == 0) {
            try {
                SqliteIndex index(file, dir.string());
                index.put(row(n));
                // The second put has the same file and replaces the first, so 200 writers leave
                // 200 rows, not 400.
                KeptGame again = row(n);
                again.state = GameState::HeroDied;
                index.put(again);
                ::_exit(0);
            } catch (const StoreProblem& problem) {
                std::fprintf(stderr, "%s\n", problem.what());
                ::_exit(1);
            }
        }
        writers.push_back(pid);
    }
    int failed = 0;
    for (const pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal counts as failed too, as its exit status means nothing.
        failed += (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 0 : 1;
    }
    EXPECT_EQ(failed, 0);
    SqliteIndex index(file, dir.string());
    EXPECT_EQ(index.countOf("p"), static_cast<std::size_t>(kWriters));
}

// The first programs to open a lobby's folder make its index at the same
// moment; none of them may be told that it is locked.
TEST_F(StoreTest, ManyProgramsMakingANewIndexAtOnceAreNoneToldItIsLocked) {
    constexpr int kOpeners = 48;
    constexpr int kFolders = 3;  // the moment is short: it is met more than once
    int failed = 0;
    for (int round = 0; round < kFolders; ++round) {
        // A folder of its own gives each round an index that does not exist yet; in a shared one,
        // only the first round would race to make it.
        const fs::path folder = dir / std::to_string(round);
        fs::create_directories(folder / "players");
        failed += testing::failedAtOnce(kOpeners, [&](int n) {
            try {
                const auto store = GameStore::open(folder.string(), StoreLayout::Lobby);
                store->index().put(row(n));
                return true;
            } catch (const StoreProblem&) {
                return false;
            }
        });
    }
    EXPECT_EQ(failed, 0);
}

TEST_F(StoreTest, AWriterKilledMidWriteLeavesTheIndexWhole) {
    constexpr int kRows = 500;
    const std::string file = (dir / "games.sqlite").string();
    { SqliteIndex made(file, dir.string()); }
    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipes[0]);
        SqliteIndex index(file, dir.string());
        std::vector<KeptGame> games;
        games.reserve(kRows);
        for (int n = 0; n < kRows; ++n) {
            games.push_back(row(n));
        }
        // Writes until it is killed. The round number makes the file names new, so each round adds
        // 500 rows instead of replacing the last ones.
        for (int round = 0;; ++round) {
            for (KeptGame& game : games) {
                game.file = "players/p/" + std::to_string(round) + "-" + game.hero;
            }
            index.enterFound(games);
            // Rounds 0, 1 and 2 are stored by now, so the parent can count on 1500 rows whenever
            // its kill lands.
            if (round == 2) {
                (void)!::write(pipes[1], "x", 1);
            }
        }
    }
    ::close(pipes[1]);
    char ready = 0;
    // Waits for the child's byte. With the parent's own writing end closed, a child that dies
    // early makes this read return 0 instead of blocking for good.
    ASSERT_EQ(::read(pipes[0], &ready, 1), 1);
    ::close(pipes[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    SqliteIndex index(file, dir.string());
    EXPECT_EQ(index.opened(), SqliteIndex::Opened::Kept) << "not damaged";
    // Whole transactions only: every round all of its rows or none.
    EXPECT_EQ(index.countOf("p") % kRows, 0U);
    EXPECT_GE(index.countOf("p"), 3U * kRows);
}

// A folder at the file size limit (a full disk, here in a child process of
// its own) is one the index cannot be written in: that is a problem to
// report and play on without, never SIGXFSZ ending the program before the
// game is on the screen.
TEST_F(StoreTest, AnIndexPastTheFileSizeLimitIsAProblemNotTheProgramsEnd) {
    // The limit holds for a whole process, so it is set in a child to spare the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 8192 bytes, too few for the index. A write past the limit raises SIGXFSZ, which by
        // default ends the process; only if the signal is ignored, blocked or handled does the
        // write fail with an error.
        const rlimit limit{.rlim_cur = rlim_t{8} * 1024, .rlim_max = RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit status 0 means a problem that names games.sqlite, 2 a problem that does not, and 3
        // that no problem was reported at all.
        try {
            const auto store = open();
            store->index().put(row(1));
        } catch (const StoreProblem& problem) {
            ::_exit(std::string(problem.what()).find("games.sqlite") != std::string::npos ? 0 : 2);
        }
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Runs the cases shared by the engines against SQLite. Both ways in must reach the same
// games.sqlite in the folder, so that what one writes the other can read.
INSTANTIATE_TEST_SUITE_P(Engines, StoreEngineTest,
                         ::testing::Values(StoreEngine{
                             .name = "Sqlite",
                             .ready = [] { return std::optional<std::string>(); },
                             .index = [](const fs::path& folder,
                                         const std::string&) -> std::unique_ptr<GameIndex> {
                                 return std::make_unique<SqliteIndex>(
                                     (folder / "games.sqlite").string(), folder.string());
                             },
                             .open =
                                 [](const fs::path& folder) {
                                     return GameStore::open(folder.string(), StoreLayout::Lobby);
                                 }}),
                         testing::engineName);

}  // namespace
}  // namespace wyrm
