// The store of games over each engine of its index, SQLite for one host and
// PostgreSQL for several, so that both keep and list the same games the
// same way: filled from the recordings, files it does not know entered and
// gone ones forgotten, the true order within a second, pages, the hall of
// heroes that no tampered recording enters, and many writers at once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "postgres/postgres_fixture.hpp"
#include "store/game_store.hpp"
#include "store/postgres/postgres_index.hpp"
#include "store/sqlite_index.hpp"
#include "support/recorded_game.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kPutDownKeys = " Vela\rk1 \rnq";

enum class Engine { Sqlite, Postgres };

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> filesOf(const std::vector<KeptGame>& games) {
    std::vector<std::string> files;
    files.reserve(games.size());
    for (const KeptGame& game : games) {
        files.push_back(game.file);
    }
    return files;
}

class IndexEngineTest : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/wyrmdelve-engines-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        if (GetParam() == Engine::Postgres) {
            const char* server = std::getenv(testing::kTestServerVariable);
            if (server == nullptr) {
                GTEST_SKIP() << "no PostgreSQL server for this run";
            }
            server_ = server;
            PostgresConnection emptied(server_);
            emptied.run("DROP SCHEMA public CASCADE");
            emptied.run("CREATE SCHEMA public");
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<GameIndex> index(const std::string& session = "1") {
        switch (GetParam()) {
            case Engine::Sqlite:
                return std::make_unique<SqliteIndex>((dir / "games.sqlite").string(), dir.string());
            case Engine::Postgres:
                return std::make_unique<PostgresIndex>(
                    server_, LeaseHolder{.host = "here", .session = session}, 60s);
        }
        return nullptr;
    }
    std::unique_ptr<GameStore> open() {
        if (GetParam() == Engine::Sqlite) {
            return GameStore::open(dir.string(), StoreLayout::Lobby);
        }
        auto store = std::make_unique<GameStore>(dir.string(), StoreLayout::Lobby, index());
        store->catchUpAll();
        return store;
    }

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

    fs::path dir;

  private:
    std::string server_;
};

TEST_P(IndexEngineTest, GamesAreLearntFromTheRecordingsAndListedAlike) {
    put("ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
    putStored("ann", "20261226-090000.rec", "mayor_ending.rec");
    putStored("bob", "20261224-120000.rec", "death.rec");
    put("bob", "20261224-130000.rec", "wyrmdelve-recording 1\nnonsense\n");

    auto store = open();
    const std::vector<KeptGame> ann = store->index().gamesOf("ann", {0, 10});
    ASSERT_EQ(ann.size(), 2U);
    EXPECT_EQ(ann[0].file, "players/ann/20261226-090000.rec");
    EXPECT_EQ(ann[0].state, GameState::MayorsEnding);
    EXPECT_TRUE(ann[0].checked);
    EXPECT_GE(ann[0].experience, 2000);
    EXPECT_EQ(ann[0].started, 1798275600);
    EXPECT_EQ(ann[1].state, GameState::PutDown);
    EXPECT_EQ(ann[1].hero, "Vela");
    EXPECT_EQ(ann[1].heroClass, "Fighter");
    EXPECT_EQ(ann[1].level, 1);
    EXPECT_EQ(filesOf(store->index().unfinishedOf("ann", {0, 10})),
              std::vector<std::string>{"players/ann/20261225-171530.rec"});
    const std::vector<KeptGame> bob = store->index().gamesOf("bob", {0, 10});
    ASSERT_EQ(bob.size(), 2U);
    EXPECT_EQ(bob[0].state, GameState::Broken);
    EXPECT_FALSE(bob[0].verdict.empty());
    EXPECT_EQ(bob[1].state, GameState::HeroDied);
    EXPECT_EQ(filesOf(store->hall({0, 10})),
              (std::vector<std::string>{"players/ann/20261226-090000.rec",
                                        "players/bob/20261224-120000.rec"}));
    EXPECT_EQ(store->index().countOf("ann"), 2U);
    EXPECT_EQ(store->index().bytesOf("ann"),
              fs::file_size(dir / "players/ann/20261225-171530.rec") +
                  fs::file_size(dir / "players/ann/20261226-090000.rec"));
    const std::optional<KeptGame> found = store->index().find("players/bob/20261224-120000.rec");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->stamp, bob[1].stamp);
    EXPECT_FALSE(store->index().find("players/bob/none.rec").has_value());
}

TEST_P(IndexEngineTest, AFileTheIndexDoesNotKnowIsEnteredAndOneGoneIsForgotten) {
    put("ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
    auto store = open();
    ASSERT_EQ(store->index().gamesOf("ann", {0, 10}).size(), 1U);
    put("ann", "20261226-171530.rec", recordedGame(8, kPutDownKeys));
    fs::remove(dir / "players" / "ann" / "20261225-171530.rec");
    store->catchUp("ann");
    EXPECT_EQ(filesOf(store->index().gamesOf("ann", {0, 10})),
              std::vector<std::string>{"players/ann/20261226-171530.rec"});
}

TEST_P(IndexEngineTest, GamesOfOneSecondComeInTheOrderTheyBeganAPageAtATime) {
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
    EXPECT_EQ(filesOf(store->index().everyGameOf("ann", {2, 10})),
              (std::vector<std::string>{"players/ann/20261225-171530.rec",
                                        "players/ann/20261225-171529-3.rec"}));
    EXPECT_EQ(filesOf(store->index().unfinishedOf("ann", {1, 2})),
              (std::vector<std::string>{"players/ann/20261225-171530-2.rec",
                                        "players/ann/20261225-171530.rec"}));
}

TEST_P(IndexEngineTest, ATamperedRecordingNeverEntersTheHallOfHeroes) {
    std::string tampered = contents(fs::path(WYRMDELVE_RECORDINGS_DIR) / "mayor_ending.rec");
    const std::size_t key = tampered.find("key 180 V ");
    ASSERT_NE(key, std::string::npos);
    tampered.replace(key, 10, "key 180 W ");
    put("ann", "20261225-171530.rec", tampered);
    const fs::path laterTampered = putStored("bob", "20261225-171531.rec", "mayor_ending.rec");
    putStored("cid", "20261225-171532.rec", "death.rec");

    auto store = open();
    EXPECT_EQ(filesOf(store->hall({0, 10})),
              (std::vector<std::string>{"players/bob/20261225-171531.rec",
                                        "players/cid/20261225-171532.rec"}));
    EXPECT_EQ(store->index().find("players/ann/20261225-171530.rec")->state, GameState::Broken);
    std::ofstream(laterTampered, std::ios::binary | std::ios::trunc) << tampered;
    EXPECT_EQ(filesOf(store->hall({0, 10})),
              std::vector<std::string>{"players/cid/20261225-171532.rec"});
    fs::remove(dir / "players" / "cid" / "20261225-171532.rec");
    EXPECT_TRUE(store->hall({0, 10}).empty());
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

TEST_P(IndexEngineTest, ManyWritersAtOnceAreNeverToldTheIndexIsBusy) {
    constexpr int kWriters = 24;
    { auto made = index(); }
    std::vector<std::string> problems(kWriters);
    {
        std::vector<std::jthread> writers;
        writers.reserve(kWriters);
        for (int n = 0; n < kWriters; ++n) {
            writers.emplace_back([&, n] {
                try {
                    auto own = index(std::to_string(n));
                    own->put(row(n));
                    KeptGame again = row(n);
                    again.state = GameState::HeroDied;
                    own->put(again);
                    own->enterFound(std::vector<KeptGame>{row(n)});  // kept as it is
                } catch (const StoreProblem& problem) {
                    problems[static_cast<std::size_t>(n)] = problem.what();
                }
            });
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>(kWriters));
    auto all = index();
    EXPECT_EQ(all->countOf("p"), static_cast<std::size_t>(kWriters));
    EXPECT_TRUE(all->unfinishedOf("p", {0, 100}).empty());
    all->forget(row(0).file);
    EXPECT_EQ(all->countOf("p"), static_cast<std::size_t>(kWriters - 1));
    all->clear();
    EXPECT_EQ(all->countOf("p"), 0U);
}

INSTANTIATE_TEST_SUITE_P(Engines, IndexEngineTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const ::testing::TestParamInfo<Engine>& engine) {
                             return engine.param == Engine::Sqlite ? std::string("Sqlite")
                                                                   : std::string("Postgres");
                         });

}  // namespace
}  // namespace wyrm
