#include "store/postgres/games_schema.hpp"

#include <array>
#include <span>
#include <string>

#include "store/postgres/postgres_error.hpp"
#include "store/postgres/postgres_transaction.hpp"

namespace wyrm {

namespace {

// Version 1: a row a game, keyed by its recording's path in the recordings
// folder every host mounts (relative, so that hosts may mount it at
// different places, and never reaching out of it), and a row a game being
// played: the lease that names the host and session that play it. A lease
// names its game by the same path but needs no row of it, since a game is
// leased before its first row is written.
constexpr std::array kVersion1 = {
    Sql{R"(CREATE TABLE games (
        file text PRIMARY KEY
            CHECK (file <> '' AND file !~ '^/' AND file !~ '(^|/)\.\.(/|$)'),
        player text NOT NULL,
        started timestamptz NOT NULL,
        -- 2, 3... for the games a player began in the same second
        started_again integer NOT NULL DEFAULT 1 CHECK (started_again >= 1),
        last_played timestamptz NOT NULL,
        state text NOT NULL
            CHECK (state IN ('playing', 'put_down', 'died', 'mayors_ending', 'broken')),
        hero text NOT NULL DEFAULT '',
        class text NOT NULL DEFAULT '',
        level integer NOT NULL DEFAULT 0 CHECK (level >= 0),
        experience bigint NOT NULL DEFAULT 0 CHECK (experience >= 0),
        gold bigint NOT NULL DEFAULT 0 CHECK (gold >= 0),
        keys bigint NOT NULL DEFAULT 0 CHECK (keys >= 0),
        -- the last check's line, and whether the recording was replayed to
        -- its end, which a game needs to enter the hall of heroes
        verdict text NOT NULL DEFAULT '',
        checked boolean NOT NULL DEFAULT false,
        -- the recording as it was when checked, so that a file changed since
        -- is checked again
        file_size bigint NOT NULL DEFAULT -1,
        file_changed bigint NOT NULL DEFAULT 0,
        file_inode bigint NOT NULL DEFAULT 0
    ))"},
    // Each list has an index in its own order (a player's games newest
    // first, those that can be continued, those being played, those to be
    // checked, the hall of heroes), so that a page of it is read without
    // sorting the rest, however large the archive.
    Sql{"CREATE INDEX games_of_player ON games (player, started DESC, started_again DESC)"},
    Sql{R"(CREATE INDEX unfinished_of_player ON games (player, started DESC, started_again DESC)
           WHERE state IN ('playing', 'put_down'))"},
    Sql{"CREATE INDEX games_by_state ON games (state, started DESC, started_again DESC)"},
    Sql{R"(CREATE INDEX games_unchecked ON games (started, started_again)
           WHERE NOT checked AND state IN ('died', 'mayors_ending'))"},
    Sql{R"(CREATE INDEX hall_of_heroes ON games
           ((state = 'mayors_ending') DESC, experience DESC, keys, started) WHERE checked)"},
    Sql{R"(CREATE TABLE game_leases (
        file text PRIMARY KEY,
        host text NOT NULL CHECK (host <> ''),
        session text NOT NULL,
        acquired timestamptz NOT NULL,
        expires timestamptz NOT NULL
    ))"},
};

struct Migration {
    int version;
    std::span<const Sql> statements;
};

// In order; the last one's version is kGamesSchemaVersion.
constexpr std::array kMigrations = {
    Migration{.version = 1, .statements = kVersion1},
};
static_assert(kMigrations.back().version == kGamesSchemaVersion);

int versionIn(PostgresConnection& connection) {
    const PostgresResult answer = connection.run("SELECT version FROM store_schema");
    return answer.rows() == 0 ? 0 : static_cast<int>(answer.integer(0, 0));
}

}  // namespace

int gamesSchemaVersion(PostgresConnection& connection) {
    const PostgresResult table = connection.run("SELECT to_regclass('store_schema') IS NOT NULL");
    return table.truth(0, 0) ? versionIn(connection) : 0;
}

int migrateGamesSchema(PostgresConnection& connection) {
    if (gamesSchemaVersion(connection) == kGamesSchemaVersion) {
        return kGamesSchemaVersion;
    }
    PostgresTransaction transaction(connection);
    connection.run("SELECT pg_advisory_xact_lock($1::bigint)", {kGamesMigrationLock});
    connection.run(R"(CREATE TABLE IF NOT EXISTS store_schema (
        only_row boolean PRIMARY KEY DEFAULT true CHECK (only_row),
        version integer NOT NULL
    ))");
    connection.run("INSERT INTO store_schema (version) VALUES (0) ON CONFLICT DO NOTHING");
    const int found = versionIn(connection);
    if (found > kGamesSchemaVersion) {
        throw PostgresError("the store's tables are of version " + std::to_string(found) +
                                ", newer than this program's " +
                                std::to_string(kGamesSchemaVersion) +
                                ": upgrade the game on this host",
                            "");
    }
    for (const Migration& migration : kMigrations) {
        if (migration.version <= found) {
            continue;
        }
        for (const Sql& statement : migration.statements) {
            connection.run(statement);
        }
        connection.run("UPDATE store_schema SET version = $1", {migration.version});
    }
    transaction.commit();
    return found;
}

}  // namespace wyrm
