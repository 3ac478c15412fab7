#include "store/postgres/game_leases.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "postgres/postgres_fixture.hpp"
#include "store/postgres/games_schema.hpp"

namespace wyrm {

// A holder as a failed expectation names it.
void PrintTo(const LeaseHolder& holder, std::ostream* out) {
    *out << holder.host << " session " << holder.session;
}

namespace {

using namespace std::chrono_literals;

constexpr const char* kGame = "alice/2026-12-31-010203.rec";
const LeaseHolder kHostA{.host = "host-a", .session = "1001"};
const LeaseHolder kHostB{.host = "host-b", .session = "2002"};

// A time to live that outlasts any test, and one that lapses within one.
constexpr auto kLong = 60s;
constexpr auto kShort = 100ms;
// Long enough past kShort for the lease to have lapsed by the store's clock.
constexpr auto kPastShort = 250ms;

class GameLeasesTest : public testing::PostgresTest {
  protected:
    void SetUp() override {
        PostgresTest::SetUp();
        if (!IsSkipped()) {
            migrateGamesSchema(connection());
        }
    }
};

TEST_F(GameLeasesTest, ASecondHolderIsRefusedWithWhoHoldsTheGame) {
    GameLeases leases(connection());
    const auto before = std::chrono::system_clock::now();
    const LeaseOutcome first = leases.acquire(kGame, kHostA, kLong);
    ASSERT_EQ(first.answer, LeaseAnswer::Granted);
    EXPECT_EQ(first.lease.holder, kHostA);
    EXPECT_GT(first.lease.expires, before + kLong - 5s);
    EXPECT_LT(first.lease.expires, std::chrono::system_clock::now() + kLong + 5s);

    PostgresConnection otherHost = connect();
    GameLeases fromB(otherHost);
    const LeaseOutcome second = fromB.acquire(kGame, kHostB, kLong);
    EXPECT_EQ(second.answer, LeaseAnswer::HeldElsewhere);
    EXPECT_EQ(second.lease.holder, kHostA);
    EXPECT_EQ(second.lease.expires, first.lease.expires);
    // Another session of the same host is another player's login: refused.
    const LeaseHolder otherSession{.host = "host-a", .session = "1002"};
    EXPECT_EQ(fromB.acquire(kGame, otherSession, kLong).answer, LeaseAnswer::HeldElsewhere);
    // The holder asking again keeps it; another game is free.
    EXPECT_EQ(leases.acquire(kGame, kHostA, kLong).answer, LeaseAnswer::Granted);
    EXPECT_EQ(fromB.acquire("bob/1.rec", kHostB, kLong).answer, LeaseAnswer::Granted);
    ASSERT_TRUE(fromB.liveLease(kGame).has_value());
    EXPECT_EQ(fromB.liveLease(kGame)->holder, kHostA);
}

TEST_F(GameLeasesTest, ADeadHostsLeaseLapsesAfterItsTimeToLive) {
    GameLeases leases(connection());
    ASSERT_EQ(leases.acquire(kGame, kHostA, kShort).answer, LeaseAnswer::Granted);
    std::this_thread::sleep_for(kPastShort);
    EXPECT_FALSE(leases.liveLease(kGame).has_value());
    const LeaseOutcome taken = leases.acquire(kGame, kHostB, kLong);
    EXPECT_EQ(taken.answer, LeaseAnswer::Granted);
    EXPECT_EQ(taken.lease.holder, kHostB);
    // The host that comes back has lost the game.
    EXPECT_FALSE(leases.renew(kGame, kHostA, kLong));
    EXPECT_EQ(leases.acquire(kGame, kHostA, kLong).answer, LeaseAnswer::HeldElsewhere);
}

TEST_F(GameLeasesTest, ARenewedLeaseOutlivesItsFirstTimeToLive) {
    GameLeases leases(connection());
    ASSERT_EQ(leases.acquire(kGame, kHostA, kShort).answer, LeaseAnswer::Granted);
    EXPECT_TRUE(leases.renew(kGame, kHostA, kLong));
    EXPECT_FALSE(leases.renew(kGame, kHostB, kLong));
    EXPECT_FALSE(leases.renew("bob/1.rec", kHostA, kLong));
    std::this_thread::sleep_for(kPastShort);
    const LeaseOutcome refused = leases.acquire(kGame, kHostB, kLong);
    EXPECT_EQ(refused.answer, LeaseAnswer::HeldElsewhere);
    EXPECT_EQ(refused.lease.holder, kHostA);
}

TEST_F(GameLeasesTest, ALapsedLeaseNoOneTookIsStillItsHolders) {
    GameLeases leases(connection());
    ASSERT_EQ(leases.acquire(kGame, kHostA, kShort).answer, LeaseAnswer::Granted);
    std::this_thread::sleep_for(kPastShort);
    EXPECT_TRUE(leases.renew(kGame, kHostA, kLong));
    EXPECT_EQ(leases.acquire(kGame, kHostB, kLong).answer, LeaseAnswer::HeldElsewhere);
}

TEST_F(GameLeasesTest, AReleasedGameIsFreeAndOnlyItsHolderReleasesIt) {
    GameLeases leases(connection());
    ASSERT_EQ(leases.acquire(kGame, kHostA, kLong).answer, LeaseAnswer::Granted);
    EXPECT_FALSE(leases.release(kGame, kHostB));
    EXPECT_EQ(leases.acquire(kGame, kHostB, kLong).answer, LeaseAnswer::HeldElsewhere);
    EXPECT_TRUE(leases.release(kGame, kHostA));
    EXPECT_FALSE(leases.liveLease(kGame).has_value());
    EXPECT_EQ(leases.acquire(kGame, kHostB, kLong).answer, LeaseAnswer::Granted);
    EXPECT_FALSE(leases.release(kGame, kHostA));
    EXPECT_EQ(leases.liveLease(kGame)->holder, kHostB);
}

TEST_F(GameLeasesTest, ATimeToLiveMustBePositive) {
    GameLeases leases(connection());
    EXPECT_THROW(leases.acquire(kGame, kHostA, 0ms), std::invalid_argument);
    EXPECT_THROW((void)leases.renew(kGame, kHostA, -5ms), std::invalid_argument);
}

// Many hosts ask for one game at the same moment, each on its own
// connection: exactly one is granted it, and every other is told that one.
class LeaseRaceTest : public GameLeasesTest {
  protected:
    static constexpr std::size_t kHosts = 32;

    void SetUp() override {
        GameLeasesTest::SetUp();
        if (!IsSkipped()) {
            hosts_ = connect(kHosts);
        }
    }

    std::vector<LeaseOutcome> race(std::string_view game) {
        std::vector<std::optional<LeaseOutcome>> outcomes(kHosts);
        testing::atOnce(hosts_, [&](PostgresConnection& host, std::size_t i) {
            GameLeases leases(host);
            outcomes[i] =
                leases.acquire(game, {.host = "host-" + std::to_string(i), .session = "1"}, kLong);
        });
        std::vector<LeaseOutcome> answered;
        answered.reserve(kHosts);
        for (const std::optional<LeaseOutcome>& outcome : outcomes) {
            if (outcome) {
                answered.push_back(*outcome);
            }
        }
        return answered;
    }

    static void expectOneWinner(const std::vector<LeaseOutcome>& outcomes) {
        ASSERT_EQ(outcomes.size(), kHosts);
        const auto winner = std::find_if(outcomes.begin(), outcomes.end(), [](const auto& o) {
            return o.answer == LeaseAnswer::Granted;
        });
        ASSERT_NE(winner, outcomes.end());
        EXPECT_EQ(std::count_if(outcomes.begin(), outcomes.end(),
                                [](const auto& o) { return o.answer == LeaseAnswer::Granted; }),
                  1);
        for (const LeaseOutcome& outcome : outcomes) {
            EXPECT_EQ(outcome.lease.holder, winner->lease.holder);
        }
    }

  private:
    std::vector<PostgresConnection> hosts_;
};

TEST_F(LeaseRaceTest, OfManyHostsAskingAtOnceExactlyOneIsGranted) {
    for (const char* game : {"alice/1.rec", "alice/2.rec", "bob/1.rec"}) {
        expectOneWinner(race(game));
    }
}

// The holder of a lapsed lease renews it just as another host takes it:
// one of them has the game, never both, never neither.
TEST_F(GameLeasesTest, ARenewalAndATakingAtOnceLeaveOneHolder) {
    std::vector<PostgresConnection> hosts = connect(2);
    GameLeases fromA(hosts[0]);
    GameLeases fromB(hosts[1]);
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        const std::string game = "alice/" + std::to_string(round) + ".rec";
        ASSERT_EQ(fromA.acquire(game, kHostA, 1ms).answer, LeaseAnswer::Granted);
        std::this_thread::sleep_for(5ms);
        bool renewed = false;
        bool taken = false;
        testing::atOnce(hosts, [&](PostgresConnection& /*host*/, std::size_t i) {
            if (i == 0) {
                renewed = fromA.renew(game, kHostA, kLong);
            } else {
                taken = fromB.acquire(game, kHostB, kLong).answer == LeaseAnswer::Granted;
            }
        });
        EXPECT_NE(renewed, taken) << game;
        EXPECT_EQ(fromA.liveLease(game)->holder, renewed ? kHostA : kHostB) << game;
    }
}

TEST_F(LeaseRaceTest, OfManyHostsTakingALapsedLeaseExactlyOneIsGranted) {
    GameLeases leases(connection());
    const LeaseHolder dead{.host = "dead-host", .session = "1"};
    for (const char* game : {"alice/1.rec", "alice/2.rec"}) {
        ASSERT_EQ(leases.acquire(game, dead, kShort).answer, LeaseAnswer::Granted);
    }
    std::this_thread::sleep_for(kPastShort);
    for (const char* game : {"alice/1.rec", "alice/2.rec"}) {
        const std::vector<LeaseOutcome> outcomes = race(game);
        expectOneWinner(outcomes);
        EXPECT_NE(leases.liveLease(game)->holder, dead);
    }
}

}  // namespace
}  // namespace wyrm
