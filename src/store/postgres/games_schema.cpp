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
        player text NOT NULL CHECK (player <> ''),
        started timestamptz NOT NULL,
        last_played timestamptz NOT NULL,
        state text NOT NULL CHECK (state IN ('playing', 'put_down', 'died', 'mayors_ending')),
        hero_name text,
        hero_class text,
        hero_level integer NOT NULL DEFAULT 0 CHECK (hero_level >= 0),
        hero_experience bigint NOT NULL DEFAULT 0 CHECK (hero_experience >= 0),
        hero_gold bigint NOT NULL DEFAULT 0 CHECK (hero_gold >= 0),
        keys bigint NOT NULL DEFAULT 0 CHECK (keys >= 0),
        check_verdict text
    ))"},
    // A player's games newest first (Continue, Replay), and the games being
    // played (Watch), each read from an index however large the archive.
    Sql{"CREATE INDEX games_by_player ON games (player, last_played DESC)"},
    Sql{"CREATE INDEX games_being_played ON games (last_played DESC) WHERE state = 'playing'"},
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

// The advisory lock that lets one host at a time migrate ("wyrm").
constexpr std::int64_t kMigrationLock = 0x7779726d;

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
    PostgresTransaction transaction(connection);
    connection.run("SELECT pg_advisory_xact_lock($1::bigint)", {kMigrationLock});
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
