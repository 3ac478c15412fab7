#include "store/postgres/games_schema.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "postgres/postgres_fixture.hpp"
#include "store/postgres/postgres_error.hpp"
#include "store/postgres/postgres_transaction.hpp"

namespace wyrm {
namespace {

using testing::PostgresTest;

void insertGame(PostgresConnection& connection, std::string_view file, std::string_view state) {
    connection.run(
        R"(INSERT INTO games (file, player, started, started_again, last_played, state, hero,
                              class, level, experience, gold, keys, verdict, checked,
                              file_size, file_changed, file_inode)
           VALUES ($1, 'alice', '2026-12-31 01:02:03+00', 2, '2026-12-31 02:03:04+00', $2,
                   'Thorin', 'Fighter', 7, 12345, 678, 9876, 'whole', true, 4096,
                   1798678923000000000, 77))",
        {file, state});
}

TEST_F(PostgresTest, AnEmptyDatabaseGetsTheTablesAndASecondRunKeepsThem) {
    EXPECT_EQ(gamesSchemaVersion(connection()), 0);
    EXPECT_EQ(migrateGamesSchema(connection()), 0);
    EXPECT_EQ(gamesSchemaVersion(connection()), kGamesSchemaVersion);
    insertGame(connection(), "alice/2026-12-31-010203.rec", "put_down");

    EXPECT_EQ(migrateGamesSchema(connection()), kGamesSchemaVersion);
    const PostgresResult game = connection().run(
        R"(SELECT player, state, hero, class, level, experience, gold, keys, verdict,
                  extract(epoch FROM last_played - started)::bigint, started_again, checked,
                  file_size, file_changed, file_inode
           FROM games WHERE file = $1)",
        {"alice/2026-12-31-010203.rec"});
    ASSERT_EQ(game.rows(), 1);
    EXPECT_EQ(game.text(0, 0), "alice");
    EXPECT_EQ(game.text(0, 1), "put_down");
    EXPECT_EQ(game.text(0, 2), "Thorin");
    EXPECT_EQ(game.text(0, 3), "Fighter");
    EXPECT_EQ(game.integer(0, 4), 7);
    EXPECT_EQ(game.integer(0, 5), 12345);
    EXPECT_EQ(game.integer(0, 6), 678);
    EXPECT_EQ(game.integer(0, 7), 9876);
    EXPECT_EQ(game.text(0, 8), "whole");
    EXPECT_EQ(game.integer(0, 9), 3661);
    EXPECT_EQ(game.integer(0, 10), 2);
    EXPECT_TRUE(game.truth(0, 11));
    EXPECT_EQ(game.integer(0, 12), 4096);
    EXPECT_EQ(game.integer(0, 13), 1798678923000000000);
    EXPECT_EQ(game.integer(0, 14), 77);
}

TEST_F(PostgresTest, AGameIsNamedByAPathInsideTheSharedFolder) {
    migrateGamesSchema(connection());
    for (const char* inside : {"alice/2026-12-31-010203.rec", "alice/a..b.rec", "x.rec"}) {
        EXPECT_NO_THROW(insertGame(connection(), inside, "playing")) << inside;
    }
    for (const char* outside :
         {"", "/srv/games/alice/x.rec", "../x.rec", "alice/../../x.rec", "alice/.."}) {
        try {
            insertGame(connection(), outside, "playing");
            ADD_FAILURE() << "took " << outside;
        } catch (const PostgresError& refusal) {
            EXPECT_EQ(refusal.sqlState(), "23514") << outside << ": " << refusal.what();
        }
    }
    for (const char* state : {"won", "", "Playing", "put down"}) {
        EXPECT_THROW(insertGame(connection(), "alice/y.rec", state), PostgresError) << state;
    }
}

TEST_F(PostgresTest, ANewerSchemaIsRefusedAndLeftAlone) {
    migrateGamesSchema(connection());
    insertGame(connection(), "alice/x.rec", "died");
    connection().run("UPDATE store_schema SET version = version + 1");
    try {
        migrateGamesSchema(connection());
        FAIL() << "migrated a newer schema";
    } catch (const PostgresError& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "the store's tables are of version " + std::to_string(kGamesSchemaVersion + 1) +
                      ", newer than this program's " + std::to_string(kGamesSchemaVersion) +
                      ": upgrade the game on this host");
    }
    EXPECT_EQ(gamesSchemaVersion(connection()), kGamesSchemaVersion + 1);
    EXPECT_EQ(connection().run("SELECT count(*) FROM games").integer(0, 0), 1);
}

// A login opens the index, and so checks the tables: where they are current
// it does not wait for the lock that a host migrating (or starting) holds.
TEST_F(PostgresTest, TablesAlreadyCurrentAreOpenedWithoutWaitingForTheMigrationsLock) {
    migrateGamesSchema(connection());
    PostgresConnection migrating = connect();
    PostgresTransaction holding(migrating);
    migrating.run("SELECT pg_advisory_xact_lock($1::bigint)", {kGamesMigrationLock});
    PostgresConnection login = connect();
    login.run("SET lock_timeout = '2s'");
    EXPECT_EQ(migrateGamesSchema(login), kGamesSchemaVersion);
}

// Hosts started together each migrate on start: one makes the tables, the
// others wait for it and find them made.
TEST_F(PostgresTest, HostsMigratingAtOnceMakeTheTablesOnce) {
    constexpr std::size_t kHosts = 8;
    std::vector<PostgresConnection> hosts = connect(kHosts);
    std::vector<int> found(kHosts, -1);
    std::vector<std::string> failures(kHosts);
    testing::atOnce(hosts, [&](PostgresConnection& host, std::size_t i) {
        try {
            found[i] = migrateGamesSchema(host);
        } catch (const PostgresError& failure) {
            failures[i] = failure.what();
        }
    });
    for (const std::string& failure : failures) {
        EXPECT_EQ(failure, "");
    }
    EXPECT_EQ(std::count(found.begin(), found.end(), 0), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), kGamesSchemaVersion),
              static_cast<std::ptrdiff_t>(kHosts) - 1);
}

}  // namespace
}  // namespace wyrm
