// One world across hosts on PostgreSQL: a game is played on one host at a
// time, a second host is refused it with one line naming the first, a host
// that stops renewing loses it after its time to live, the games being
// played are those with live leases, and the lobby's configuration chooses
// the engine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "postgres/postgres_fixture.hpp"
#include "session/kept_row.hpp"
#include "session/lobby_store.hpp"
#include "session/session.hpp"
#include "store/postgres/postgres_index.hpp"

namespace wyrm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kTimeToLive = 300ms;
const std::string kGame = "players/ann/20261231-010203.rec";

KeptGame playedRow() {
    KeptGame game;
    game.file = kGame;
    game.player = "ann";
    game.started = 1798678923;
    game.state = GameState::Playing;
    return game;
}

// Lines of a recording, kept in memory.
class LinesKept : public RecordingSink {
  public:
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

class HostsLeaseTest : public testing::PostgresTest {
  protected:
    std::unique_ptr<PostgresIndex> host(const std::string& name) {
        return std::make_unique<PostgresIndex>(server(), LeaseHolder{.host = name, .session = "7"},
                                               kTimeToLive);
    }
};

TEST_F(HostsLeaseTest, ASecondHostIsRefusedTheGameUntilTheFirstStopsRenewingIt) {
    auto hostA = host("host-a");
    auto hostB = host("host-b");
    ASSERT_TRUE(hostA->takeLease(kGame));
    EXPECT_FALSE(hostB->takeLease(kGame));
    EXPECT_TRUE(hostB->beingPlayed(kGame));
    EXPECT_EQ(hostB->hostPlaying(kGame), "host-a");

    // Renewed at keys, the lease outlives its first time to live.
    for (int key = 0; key < 6; ++key) {
        std::this_thread::sleep_for(kTimeToLive / 3);
        ASSERT_TRUE(hostA->renewLease(kGame)) << "key " << key;
    }
    EXPECT_FALSE(hostB->takeLease(kGame)) << "a renewed lease is still live";

    // Host A stops (killed): after the time to live the game is host B's,
    // and host A's next key finds it has lost it.
    std::this_thread::sleep_for(kTimeToLive + 100ms);
    EXPECT_FALSE(hostB->beingPlayed(kGame));
    ASSERT_TRUE(hostB->takeLease(kGame));
    EXPECT_EQ(hostA->hostPlaying(kGame), "host-b");
    EXPECT_FALSE(hostA->renewLease(kGame));

    hostB->releaseLease(kGame);
    EXPECT_FALSE(hostA->beingPlayed(kGame));
    EXPECT_TRUE(hostA->takeLease(kGame));
}

TEST_F(HostsLeaseTest, TheGamesBeingPlayedAreThoseWithLiveLeases) {
    auto hostA = host("host-a");
    hostA->put(playedRow());
    EXPECT_TRUE(hostA->playing({0, 10}).empty()) << "a row at playing with no lease";
    ASSERT_TRUE(hostA->takeLease(kGame));
    auto hostB = host("host-b");
    ASSERT_EQ(hostB->playing({0, 10}).size(), 1U);
    std::this_thread::sleep_for(kTimeToLive + 100ms);
    EXPECT_TRUE(hostB->playing({0, 10}).empty()) << "host A died: its lease lapsed";
}

TEST_F(HostsLeaseTest, ARefusedLoginAndALostLeaseEachSayWhichHostPlaysTheGame) {
    auto storeA = std::make_shared<GameStore>("/nowhere", StoreLayout::Lobby, host("host-a"));
    auto storeB = std::make_shared<GameStore>("/nowhere", StoreLayout::Lobby, host("host-b"));
    auto rowA = std::make_shared<KeptRow>(storeA, playedRow());
    rowA->takeLease();
    auto rowB = std::make_shared<KeptRow>(storeB, playedRow());
    try {
        rowB->takeLease();
        FAIL() << "host B took a game host A plays";
    } catch (const SessionProblem& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "/nowhere/" + kGame + " is being played on host host-a");
    }

    LinesKept lines;
    RecordingSink& recording = rowA->within(lines);
    recording.writeLine("key 1 a");
    std::this_thread::sleep_for(kTimeToLive + 100ms);  // the player idles
    rowB->takeLease();
    try {
        recording.writeLine("key 2 b");
        FAIL() << "host A wrote on after host B took the game";
    } catch (const RecordingUnwritable& lost) {
        EXPECT_NE(std::string(lost.what()).find("taken up on host host-b"), std::string::npos)
            << lost.what();
    }
    EXPECT_EQ(lines.lines, std::vector<std::string>{"key 1 a"});

    // Host A's game, cut there, leaves host B's row of it alone.
    KeptGame onHostB = playedRow();
    onHostB.hero = "Vela";
    storeB->index().put(onHostB);
    rowA->cut();
    EXPECT_EQ(storeB->index().find(kGame)->hero, "Vela");
}

TEST_F(HostsLeaseTest, TheLobbysConfigurationChoosesTheEngine) {
    char pattern[] = "/tmp/wyrmdelve-hosts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "players");
    EXPECT_FALSE(storeChoiceIn(dir.string()).postgresql) << "SQLite without a lobby.conf";
    std::ofstream(dir / "lobby.conf") << "# the world of two hosts\n"
                                      << "games-per-player = 20\n"
                                      << " store-postgresql = " << server() << " \n"
                                      << "lease-seconds = 5\n";
    const LobbyStoreChoice choice = storeChoiceIn(dir.string());
    EXPECT_EQ(choice.postgresql, server());
    EXPECT_EQ(choice.leaseTime, 5s);
    {
        auto store = openLobbyStore(dir.string());
        store->index().put(playedRow());
    }
    EXPECT_FALSE(fs::exists(dir / "games.sqlite")) << "the index went to SQLite";
    EXPECT_TRUE(host("elsewhere")->find(kGame).has_value()) << "not on the server";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wyrm
