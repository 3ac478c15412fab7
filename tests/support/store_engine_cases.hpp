#pragma once

// The store's cases that every engine of its index must pass alike, SQLite
// for one host and PostgreSQL for several: filled from the recordings, files
// it does not know entered and gone ones forgotten, the true order within a
// second, pages, the hall of heroes that no tampered recording enters, many
// writers at once, and an index made again that no reader sees half made.
// Each test program that has an engine includes this once and instantiates
// StoreEngineTest over its engines; SQLite's runs in every build,
// PostgreSQL's only where the build has libpq.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/game_store.hpp"
#include "support/recorded_game.hpp"
#include "support/scratch_folder.hpp"

namespace wyrm::testing {

inline const std::string kPutDownKeys = " Vela\rk1 \rnq";

inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::vector<std::string> filesOf(const std::vector<KeptGame>& games) {
    std::vector<std::string> files;
    files.reserve(games.size());
    for (const KeptGame& game : games) {
        files.push_back(game.file);
    }
    return files;
}

// A put-down game of its own for each n, all begun in the same second.
inline KeptGame row(int n) {
    KeptGame game;
    game.file = "players/p/20260101-000000-" + std::to_string(n + 2) + ".rec";
    game.player = "p";
    game.started = 1767225600;
    game.startedAgain = n + 2;
    game.state = GameState::PutDown;
    game.hero = "Hero " + std::to_string(n);
    return game;
}

// A recording under the player's folder of the lobby in `dir`.
inline std::filesystem::path putRecording(const std::filesystem::path& dir,
                                          const std::string& player, const std::string& name,
                                          const std::string& text) {
    const std::filesystem::path folder = dir / "players" / player;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
}

// One of the stored recordings, put under the player's folder.
inline std::filesystem::path putStoredRecording(const std::filesystem::path& dir,
                                                const std::string& player, const std::string& name,
                                                const std::string& stored) {
    return putRecording(dir, player, name,
                        contents(std::filesystem::path(WYRMDELVE_RECORDINGS_DIR) / stored));
}

// The recordings that the learnt-games check below expects to find.
inline void putLearntGames(const std::filesystem::path& dir) {
    putRecording(dir, "ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
    putStoredRecording(dir, "ann", "20261226-090000.rec", "mayor_ending.rec");
    putStoredRecording(dir, "bob", "20261224-120000.rec", "death.rec");
    putRecording(dir, "bob", "20261224-130000.rec", "wyrmdelve-recording 1\nnonsense\n");
}

// What a store over putLearntGames' folder must list, `when` naming the
// moment for a failure's message.
inline void expectLearntGames(GameStore& store, const std::filesystem::path& dir,
                              const std::string& when) {
    const std::vector<KeptGame> ann = store.index().gamesOf("ann", {0, 10});
    ASSERT_EQ(ann.size(), 2U) << when;
    EXPECT_EQ(ann[0].file, "players/ann/20261226-090000.rec") << when;
    EXPECT_EQ(ann[0].state, GameState::MayorsEnding) << when;
    EXPECT_TRUE(ann[0].checked) << when;
    EXPECT_GE(ann[0].experience, 2000) << when;
    EXPECT_EQ(ann[0].started, 1798275600) << when;
    EXPECT_EQ(ann[1].state, GameState::PutDown) << when;
    EXPECT_EQ(ann[1].hero, "Vela") << when;
    EXPECT_EQ(ann[1].heroClass, "Fighter") << when;
    EXPECT_EQ(ann[1].level, 1) << when;
    EXPECT_EQ(filesOf(store.index().unfinishedOf("ann", {0, 10})),
              std::vector<std::string>{"players/ann/20261225-171530.rec"})
        << when;
    const std::vector<KeptGame> bob = store.index().gamesOf("bob", {0, 10});
    ASSERT_EQ(bob.size(), 2U) << when;
    EXPECT_EQ(bob[0].state, GameState::Broken) << when;
    EXPECT_FALSE(bob[0].verdict.empty()) << when;
    EXPECT_EQ(bob[1].state, GameState::HeroDied) << when;
    EXPECT_EQ(filesOf(store.hall({0, 10})),
              (std::vector<std::string>{"players/ann/20261226-090000.rec",
                                        "players/bob/20261224-120000.rec"}))
        << when;
    EXPECT_EQ(store.index().countOf("ann"), 2U) << when;
    EXPECT_EQ(store.index().bytesOf("ann"),
              std::filesystem::file_size(dir / "players/ann/20261225-171530.rec") +
                  std::filesystem::file_size(dir / "players/ann/20261226-090000.rec"))
        << when;
    const std::optional<KeptGame> found = store.index().find("players/bob/20261224-120000.rec");
    ASSERT_TRUE(found.has_value()) << when;
    EXPECT_EQ(found->stamp, bob[1].stamp) << when;
    EXPECT_FALSE(store.index().find("players/bob/none.rec").has_value()) << when;
}

// One engine of the index, as a test program that has it opens it.
struct StoreEngine {
    std::string name;
    // Readies the engine for one case (an emptied database, say); the
    // reason the case must be skipped where it cannot run here.
    std::function<std::optional<std::string>()> ready;
    // An index over the lobby's folder, for the session given: each host's
    // session writes as one of many.
    std::function<std::unique_ptr<GameIndex>(const std::filesystem::path& folder,
                                             const std::string& session)>
        index;
    // The lobby's store over the folder, caught up with its recordings.
    std::function<std::unique_ptr<GameStore>(const std::filesystem::path& folder)> open;
};

class StoreEngineTest : public ::testing::TestWithParam<StoreEngine> {
  protected:
    void SetUp() override {
        if (const std::optional<std::string> why = GetParam().ready()) {
            GTEST_SKIP() << *why;
        }
    }

    std::unique_ptr<GameIndex> index(const std::string& session = "1") {
        return GetParam().index(dir, session);
    }
    std::unique_ptr<GameStore> open() { return GetParam().open(dir); }
    std::filesystem::path put(const std::string& player, const std::string& name,
                              const std::string& text) {
        return putRecording(dir, player, name, text);
    }
    std::filesystem::path putStored(const std::string& player, const std::string& name,
                                    const std::string& stored) {
        return putStoredRecording(dir, player, name, stored);
    }

    ScratchFolder scratch{"engines"};
    const std::filesystem::path dir = scratch.path();
};

// Names a case by its engine alone, so ctest -R and histories can name it.
inline std::string engineName(const ::testing::TestParamInfo<StoreEngine>& engine) {
    return engine.param.name;
}

TEST_P(StoreEngineTest, GamesAreLearntFromTheRecordingsAndListedAlike) {
    putLearntGames(dir);
    auto store = open();
    expectLearntGames(*store, dir, "made from the recordings");
}

TEST_P(StoreEngineTest, AFileTheIndexDoesNotKnowIsEnteredAndOneGoneIsForgotten) {
    put("ann", "20261225-171530.rec", recordedGame(7, kPutDownKeys));
    auto store = open();
    ASSERT_EQ(store->index().gamesOf("ann", {0, 10}).size(), 1U);
    put("ann", "20261226-171530.rec", recordedGame(8, kPutDownKeys));
    std::filesystem::remove(dir / "players" / "ann" / "20261225-171530.rec");
    // A link is never listed nor followed, even to a game.
    std::filesystem::create_symlink(dir / "players" / "ann" / "20261226-171530.rec",
                                    dir / "players" / "ann" / "20261227-171530.rec");
    store->catchUp("ann");
    EXPECT_EQ(filesOf(store->index().gamesOf("ann", {0, 10})),
              std::vector<std::string>{"players/ann/20261226-171530.rec"});
}

TEST_P(StoreEngineTest, GamesOfOneSecondComeInTheOrderTheyBeganAPageAtATime) {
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
    EXPECT_EQ(filesOf(store->index().everyGameOf("ann", {2, 10})),
              (std::vector<std::string>{"players/ann/20261225-171530.rec",
                                        "players/ann/20261225-171529-3.rec"}));
    EXPECT_EQ(filesOf(store->index().unfinishedOf("ann", {1, 2})),
              (std::vector<std::string>{"players/ann/20261225-171530-2.rec",
                                        "players/ann/20261225-171530.rec"}));
}

TEST_P(StoreEngineTest, ATamperedRecordingNeverEntersTheHallOfHeroes) {
    const std::string honest =
        contents(std::filesystem::path(WYRMDELVE_RECORDINGS_DIR) / "mayor_ending.rec");
    // Another hero's key swapped in: the game no longer plays as recorded.
    std::string tampered = honest;
    const std::size_t key = tampered.find("key 180 V ");
    ASSERT_NE(key, std::string::npos);
    tampered.replace(key, 10, "key 180 W ");
    put("ann", "20261225-171530.rec", tampered);
    const std::filesystem::path laterTampered =
        putStored("bob", "20261225-171531.rec", "mayor_ending.rec");
    putStored("cid", "20261225-171532.rec", "death.rec");
    // Over, but cut off before its end line: it plays as far as it goes,
    // and never enters, since it cannot be played to its end.
    std::string unended = contents(std::filesystem::path(WYRMDELVE_RECORDINGS_DIR) / "death.rec");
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
    std::filesystem::remove(dir / "players" / "cid" / "20261225-171532.rec");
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

TEST_P(StoreEngineTest, ManyWritersAtOnceAreNeverToldTheIndexIsBusy) {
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
    all->replaceAll({});
    EXPECT_EQ(all->countOf("p"), 0U);
}

TEST_P(StoreEngineTest, AnIndexMadeAgainIsNeverSeenEmptyOrHalfMade) {
    constexpr int kGames = 2000;
    std::vector<KeptGame> before;
    std::vector<KeptGame> after;
    for (int n = 0; n < kGames; ++n) {
        before.push_back(row(n));
        after.push_back(row(kGames + n));
    }
    auto writer = index("writer");
    writer->enterFound(before);
    std::atomic<bool> done = false;
    std::latch reading(1);
    std::vector<std::size_t> seen;
    std::string problem;
    std::jthread reader([&] {
        try {
            auto own = index("reader");
            seen.push_back(own->countOf("p"));
            reading.count_down();
            while (!done) {
                seen.push_back(own->countOf("p"));
            }
        } catch (const StoreProblem& failed) {
            problem = failed.what();
            if (seen.empty()) {
                reading.count_down();
            }
        }
    });
    reading.wait();
    writer->replaceAll(after);
    writer->replaceAll(before);
    done = true;
    reader.join();
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(seen.empty());
    for (const std::size_t count : seen) {
        ASSERT_EQ(count, static_cast<std::size_t>(kGames)) << "a reader saw the index being made";
    }
    EXPECT_EQ(writer->find(before[0].file)->hero, before[0].hero);
    EXPECT_FALSE(writer->find(after[0].file).has_value());
}

}  // namespace wyrm::testing
