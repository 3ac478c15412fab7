// The store's server restarts under a lobby that is playing: the index
// connects again at its next call and makes the call, without a new login;
// while the server is away each call fails with one line, and the index
// works again once it is back. A lease of this host outlives the restart.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "postgres/postgres_fixture.hpp"
#include "postgres/scratch_cluster.hpp"
#include "store/postgres/postgres_index.hpp"

namespace wyrm {
namespace {

using namespace std::chrono_literals;

const std::string kGame = "players/ann/20261231-010203.rec";
const std::string kOtherGame = "players/ann/20261231-040506.rec";
constexpr Page kFirstPage{.from = 0, .count = 10};

KeptGame rowOf(const std::string& file, GameState state) {
    KeptGame game;
    game.file = file;
    game.player = "ann";
    game.started = 1798678923;
    game.state = state;
    return game;
}

std::unique_ptr<PostgresIndex> hostOn(const std::string& server, const std::string& name,
                                      std::chrono::milliseconds timeToLive) {
    return std::make_unique<PostgresIndex>(server, LeaseHolder{.host = name, .session = "7"},
                                           timeToLive);
}

// Each kind of call of the index, made first after its connection was cut,
// as a restart of the server cuts it: each is made, and says what it should.
struct CallAfterCut {
    const char* name;
    std::function<void(PostgresIndex&)> call;
};

// Short, so that a renewal is asked of the server at the case's call, once
// a third of it has passed; long enough to be live through the case.
constexpr auto kQuickLease = 600ms;

const std::vector<CallAfterCut> kCallsAfterCut = {
    {"a listing",
     [](PostgresIndex& index) { EXPECT_EQ(index.everyGameOf("ann", kFirstPage).size(), 1U); }},
    {"the games being played",
     [](PostgresIndex& index) { EXPECT_EQ(index.playing(kFirstPage).size(), 1U); }},
    {"a game stored",
     [](PostgresIndex& index) {
         index.put(rowOf(kGame, GameState::PutDown));
         EXPECT_EQ(index.find(kGame)->state, GameState::PutDown);
     }},
    {"found games entered",
     [](PostgresIndex& index) {
         const std::vector<KeptGame> found = {rowOf(kOtherGame, GameState::PutDown)};
         index.enterFound(found);
         EXPECT_EQ(index.countOf("ann"), 2U);
     }},
    {"a game forgotten",
     [](PostgresIndex& index) {
         index.forget(kGame);
         EXPECT_FALSE(index.find(kGame).has_value());
     }},
    {"a lease taken", [](PostgresIndex& index) { EXPECT_TRUE(index.takeLease(kOtherGame)); }},
    {"a lease renewed",
     [](PostgresIndex& index) {
         std::this_thread::sleep_for(kQuickLease / 3 + 10ms);
         EXPECT_TRUE(index.renewLease(kGame));
     }},
    {"a lease given back",
     [](PostgresIndex& index) {
         index.releaseLease(kGame);
         EXPECT_FALSE(index.beingPlayed(kGame));
     }},
    {"who plays a game",
     [](PostgresIndex& index) { EXPECT_EQ(index.hostPlaying(kGame), "host-a"); }},
};

using IndexReconnectTest = testing::PostgresTest;

TEST_F(IndexReconnectTest, EveryCallIsMadeOnceTheLostConnectionIsMadeAgain) {
    for (const CallAfterCut& kind : kCallsAfterCut) {
        SCOPED_TRACE(kind.name);
        connection().run("DROP SCHEMA public CASCADE");
        connection().run("CREATE SCHEMA public");
        auto host = hostOn(server(), "host-a", kQuickLease);
        host->put(rowOf(kGame, GameState::Playing));
        ASSERT_TRUE(host->takeLease(kGame));
        // Every other session of the database is ended, and waited for, as
        // a restart of the server would end them.
        const PostgresResult cut = connection().run(
            "SELECT count(*) FILTER (WHERE pg_terminate_backend(pid, 5000)) FROM pg_stat_activity"
            " WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'");
        ASSERT_EQ(cut.integer(0, 0), 1);
        EXPECT_NO_THROW(kind.call(*host));
    }
}

TEST_F(IndexReconnectTest, ARefusalIsNotAskedAgain) {
    auto host = hostOn(server(), "host-a", 60s);
    const auto sessionOfHost = [&] {
        return connection()
            .run(
                "SELECT pid FROM pg_stat_activity"
                " WHERE pid <> pg_backend_pid() AND backend_type = 'client backend'")
            .integer(0, 0);
    };
    const std::int64_t before = sessionOfHost();
    connection().run("DROP TABLE games CASCADE");
    const std::string line = testing::lineOf<StoreProblem>([&] { (void)host->find(kGame); });
    EXPECT_EQ(line, "cannot read the store: PostgreSQL: relation \"games\" does not exist");
    // The same session of the server: the index did not connect again.
    EXPECT_EQ(sessionOfHost(), before);
}

// On a server of the test's own, which it stops and starts.
class IndexServerRestartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto tools = testing::findClusterTools();
        if (const auto* why = std::get_if<std::string>(&tools)) {
            GTEST_SKIP() << *why;
        }
        cluster_ =
            std::make_unique<testing::ScratchCluster>(std::get<testing::ClusterTools>(tools));
    }

    testing::ScratchCluster& cluster() { return *cluster_; }

  private:
    std::unique_ptr<testing::ScratchCluster> cluster_;
};

TEST_F(IndexServerRestartTest, TheIndexGoesOnAcrossARestartAndFailsInOneLineWhileItIsDown) {
    constexpr auto kTimeToLive = 1500ms;
    auto host = hostOn(cluster().connectionString(), "host-a", kTimeToLive);
    host->put(rowOf(kGame, GameState::Playing));
    ASSERT_TRUE(host->takeLease(kGame));
    const auto taken = std::chrono::steady_clock::now();

    cluster().stop();
    cluster().start();
    // Late enough that the renewal is asked of the server, not skipped.
    std::this_thread::sleep_until(taken + kTimeToLive / 3 + 10ms);
    EXPECT_TRUE(host->renewLease(kGame));
    EXPECT_EQ(host->everyGameOf("ann", kFirstPage).size(), 1U);
    // The lease, judged by the server's clock, is still this host's.
    auto otherHost = hostOn(cluster().connectionString(), "host-b", kTimeToLive);
    EXPECT_FALSE(otherHost->takeLease(kGame));
    EXPECT_EQ(otherHost->hostPlaying(kGame), "host-a");

    cluster().stop();
    for (int call = 0; call < 2; ++call) {
        const std::string line =
            testing::lineOf<StoreProblem>([&] { host->put(rowOf(kGame, GameState::PutDown)); });
        EXPECT_TRUE(line.starts_with("cannot write the store: ")) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_TRUE(testing::lineOf<StoreProblem>([&] {
                    (void)host->gamesOf("ann", kFirstPage);
                }).starts_with("cannot read the store: "));
    cluster().start();
    host->put(rowOf(kGame, GameState::PutDown));
    EXPECT_EQ(host->gamesOf("ann", kFirstPage).size(), 1U);
}

// A server that takes connections on a socket and never says a word, as
// one whose machine hangs: libpq waits for its greeting until the
// connection's connect_timeout.
class SilentServer {
  public:
    explicit SilentServer(const std::filesystem::path& socketFile)
        : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketFile.string();
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0) {
            ADD_FAILURE() << "cannot listen on " << path << ": " << std::strerror(errno);
        }
    }
    ~SilentServer() { ::close(listener_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // How many connections were made to it so far.
    int callers() {
        for (int caller = ::accept(listener_, nullptr, nullptr); caller >= 0;
             caller = ::accept(listener_, nullptr, nullptr)) {
            ::close(caller);
            ++callers_;
        }
        return callers_;
    }

  private:
    int listener_;
    int callers_ = 0;
};

TEST_F(IndexServerRestartTest, AServerThatNeverAnswersIsNotWaitedForAtEveryCall) {
    // libpq's shortest wait, to keep the test short.
    auto host = hostOn(cluster().connectionString() + " connect_timeout=2", "host-a", 60s);
    host->put(rowOf(kGame, GameState::Playing));
    cluster().stop();
    SilentServer silent(cluster().socket());
    const std::string waited =
        testing::lineOf<StoreProblem>([&] { host->put(rowOf(kGame, GameState::PutDown)); });
    EXPECT_TRUE(waited.starts_with("cannot write the store: ")) << waited;
    EXPECT_EQ(waited.find('\n'), std::string::npos) << waited;
    // The calls that follow fail at once, without asking the server again.
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(testing::lineOf<StoreProblem>([&] {
                         (void)host->everyGameOf("ann", kFirstPage);
                     }).empty());
    }
    EXPECT_EQ(silent.callers(), 1);
}

}  // namespace
}  // namespace wyrm
