#pragma once

#include <cstdint>

#include "store/postgres/postgres_connection.hpp"

namespace wyrm {

// The version of the store's tables that this program reads and writes.
inline constexpr int kGamesSchemaVersion = 1;

// The advisory lock that lets one host at a time migrate ("wyrm").
inline constexpr std::int64_t kGamesMigrationLock = 0x7779726d;

// The store's tables, brought to this program's version: made in an empty
// database, migrated from an older version, left alone at this one. Hosts
// that start at once migrate one after the other (an advisory lock of the
// transaction), and a migration that fails leaves the tables as they were.
// Tables already at this version are only read, without the lock, so that
// logins on many hosts at once do not wait for one another.
// A database of a newer version (a host upgraded before this one) is
// refused with a PostgresError that says so. Returns the version found.
int migrateGamesSchema(PostgresConnection& connection);

// The version of the store's tables; 0 for a database without them.
[[nodiscard]] int gamesSchemaVersion(PostgresConnection& connection);

}  // namespace wyrm
