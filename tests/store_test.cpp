// The store of games against real SQLite files in a scratch folder: filled
// from the recordings, rebuilt after the index is deleted or damaged, files
// it does not know entered, true order within a second, many programs
// writing at once, a writer killed mid-write, and a hall of heroes that no
// tampered recording enters.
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

namespace wyrm {
namespace {

namespace fs = std::filesystem;

const std::string kPutDownKeys = " Vela\rk1 \rnq";

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StoreTest : public ::testing::Test {
  protected:
    // A recording under the player's folder of the lobby.
    fs::path put(const std::string& player, const std::string& name, const std::string& text) {
        const fs::path folder = dir / "players" / player;
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
    fs::path putStored(const std::string& player, const std::string& name,
                       const std::string& stored) {
        return put(player, name, contents(fs::path(WYRMDELVE_RECORDINGS_DIR) / stored));
    }

    std::unique_ptr<GameStore> open() { return GameStore::open(dir.string(), StoreLayout::Lobby); }

    testing::ScratchFolder scratch{"store"};
    const fs::path dir = scratch.path();
};

std::vector<std::string> filesOf(const std::vector<KeptGame>& games) {
    std::vector<std::string> files;
    files.reserve(games.size());
    for (const KeptGame& game : games) {
        files.push_back(game.file);
    }
    return files;
}

TEST_F(StoreTest, TheIndexIsFilledFromTheRecordingsAndRebuiltAfterDeletionAndDamage) {
    put("ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
    putStored("ann", "20261226-090000.rec", "mayor_ending.rec");
    putStored("bob", "20261224-120000.rec", "death.rec");
    put("bob", "20261224-130000.rec", "wyrmdelve-recording 1\nnonsense\n");

    const auto expectRows = [&](const std::string& when) {
        auto store = open();
        const std::vector<KeptGame> ann = store->index().gamesOf("ann", {0, 10});
        ASSERT_EQ(ann.size(), 2U) << when;
        EXPECT_EQ(ann[0].file, "players/ann/20261226-090000.rec") << when;
        EXPECT_EQ(ann[0].state, GameState::MayorsEnding) << when;
        EXPECT_TRUE(ann[0].checked) << when;
        EXPECT_GE(ann[0].experience, 2000) << when;
        EXPECT_EQ(ann[1].state, GameState::PutDown) << when;
        EXPECT_EQ(ann[1].hero, "Vela") << when;
        EXPECT_EQ(ann[1].heroClass, "Fighter") << when;
        EXPECT_EQ(ann[1].level, 1) << when;
        const std::vector<KeptGame> bob = store->index().gamesOf("bob", {0, 10});
        ASSERT_EQ(bob.size(), 2U) << when;
        EXPECT_EQ(bob[0].state, GameState::Broken) << when;
        EXPECT_FALSE(bob[0].verdict.empty()) << when;
        EXPECT_EQ(bob[1].state, GameState::HeroDied) << when;
        EXPECT_EQ(filesOf(store->hall({0, 10})),
                  (std::vector<std::string>{"players/ann/20261226-090000.rec",
                                            "players/bob/20261224-120000.rec"}))
            << when;
    };
    expectRows("made from the recordings");
    expectRows("opened again");
    fs::remove(dir / "games.sqlite");
    fs::remove(dir / "games.sqlite-wal");
    expectRows("after the index was deleted");
    {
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
        damage.seekp(static_cast<std::streamoff>(size / 2));
        damage << std::string(16384, '\x5a');
    }
    bool found = false;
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
    put("ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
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

TEST_F(StoreTest, AFileTheIndexDoesNotKnowIsEnteredAndOneGoneIsForgotten) {
    put("ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
    auto store = open();
    ASSERT_EQ(store->index().gamesOf("ann", {0, 10}).size(), 1U);
    put("ann", "20261226-171530.rec", recordedGame(8, kPutDownKeys));
    fs::remove(dir / "players" / "ann" / "20261225-171530.rec");
    // A link is never listed nor followed, even to a game.
    fs::create_symlink(dir / "players" / "ann" / "20261226-171530.rec",
                       dir / "players" / "ann" / "20261227-171530.rec");
    store->catchUp("ann");
    EXPECT_EQ(filesOf(store->index().gamesOf("ann", {0, 10})),
              std::vector<std::string>{"players/ann/20261226-171530.rec"});
}

TEST_F(StoreTest, GamesOfOneSecondComeInTheOrderTheyBegan) {
    const std::string game = recordedGame(7, kPutDownKeys);
    for (const char* name : {"20261225-171530-10.rec", "20261225-171530.rec",
                             "20261225-171530-2.rec", "20261225-171529-3.rec"}) {
        put("ann", name, game);
    }
    auto store = open();
    EXPECT_EQ(filesOf(store->index().gamesOf("ann", {0, 10})),
              (std::vector<std::string>{
                  "players/ann/20261225-171530-10.rec", "players/ann/20261225-171530-2.rec",
                  "players/ann/20261225-171530.rec", "players/ann/20261225-171529-3.rec"}));
    EXPECT_EQ(filesOf(store->index().gamesOf("ann", {2, 10})),
              (std::vector<std::string>{"players/ann/20261225-171530.rec",
                                        "players/ann/20261225-171529-3.rec"}));
}

KeptGame row(int n) {
    KeptGame game;
    game.file = "players/p/20260101-000000-" + std::to_string(n + 2) + ".rec";
    game.player = "p";
    game.started = 1767225600;
    game.startedAgain = n + 2;
    game.state = GameState::PutDown;
    game.hero = "Hero " + std::to_string(n);
    return game;
}

TEST_F(StoreTest, ManyProgramsWriteAtOnceAndNoneIsToldTheIndexIsLocked) {
    constexpr int kWriters = 200;
    const std::string file = (dir / "games.sqlite").string();
    { SqliteIndex made(file, dir.string()); }
    std::vector<pid_t> writers;
    for (int n = 0; n < kWriters; ++n) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                SqliteIndex index(file, dir.string());
                index.put(row(n));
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
        for (int round = 0;; ++round) {
            for (KeptGame& game : games) {
                game.file = "players/p/" + std::to_string(round) + "-" + game.hero;
            }
            index.enterFound(games);
            if (round == 2) {
                (void)!::write(pipes[1], "x", 1);
            }
        }
    }
    ::close(pipes[1]);
    char ready = 0;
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
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{.rlim_cur = 8 * 1024, .rlim_max = RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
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

TEST_F(StoreTest, ATamperedRecordingNeverEntersTheHallOfHeroes) {
    const std::string honest = contents(fs::path(WYRMDELVE_RECORDINGS_DIR) / "mayor_ending.rec");
    // Another hero's key swapped in: the game no longer plays as recorded.
    std::string tampered = honest;
    const std::size_t key = tampered.find("key 180 V ");
    ASSERT_NE(key, std::string::npos);
    tampered.replace(key, 10, "key 180 W ");
    put("ann", "20261225-171530.rec", tampered);
    const fs::path laterTampered = putStored("bob", "20261225-171531.rec", "mayor_ending.rec");
    putStored("cid", "20261225-171532.rec", "death.rec");
    // Over, but cut off before its end line: it plays as far as it goes,
    // and never enters, since it cannot be played to its end.
    std::string unended = contents(fs::path(WYRMDELVE_RECORDINGS_DIR) / "death.rec");
    unended.erase(unended.rfind("end "));
    put("dan", "20261225-171533.rec", unended);

    auto store = open();
    EXPECT_EQ(filesOf(store->hall({0, 10})),
              (std::vector<std::string>{"players/bob/20261225-171531.rec",
                                        "players/cid/20261225-171532.rec"}));
    EXPECT_EQ(store->index().find("players/ann/20261225-171530.rec")->state, GameState::Broken);

    // Edited after it entered: it is played again, and leaves.
    std::ofstream(laterTampered, std::ios::binary | std::ios::trunc) << tampered;
    EXPECT_EQ(filesOf(store->hall({0, 10})),
              std::vector<std::string>{"players/cid/20261225-171532.rec"});

    // Deleted, it leaves too.
    fs::remove(dir / "players" / "cid" / "20261225-171532.rec");
    EXPECT_TRUE(store->hall({0, 10}).empty());

    // A game whose program wrote its end into the index enters only once
    // its recording has been played through.
    KeptGame claimed = *store->index().find("players/ann/20261225-171530.rec");
    GameOutcome boast;
    boast.over = GameOver::MayorsEnding;
    boast.hero.experience = 99999;
    store->left(claimed, boast, 0);
    EXPECT_TRUE(store->hall({0, 10}).empty());
}

}  // namespace
}  // namespace wyrm
