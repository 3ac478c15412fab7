#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "store/game_store.hpp"

namespace wyrm {

// Where a lobby keeps the index of its games, as DIR/lobby.conf says:
//
//   store-postgresql = host=db.example dbname=wyrmdelve user=wyrmdelve
//   lease-seconds = 600
//
// The first is a libpq connection string (keywords or a postgresql:// URI)
// for a world that several hosts share: their recordings on one folder that
// every host mounts as DIR, the index and who plays each game on the
// server. Its password belongs in libpq's password file (~/.pgpass of the
// lobby's user, or passfile=...), not in the string; it is never shown.
// Without it, the index is SQLite's, beside the recordings, for one host.
//
// On PostgreSQL a game is played on one host at a time: its lease lives
// lease-seconds unless renewed, and it is renewed at the game's keys, so a
// host that dies mid-game lets its games go after that long.
struct LobbyStoreChoice {
    std::optional<std::string> postgresql;
    std::chrono::seconds leaseTime{600};
};

[[nodiscard]] LobbyStoreChoice storeChoiceIn(const std::string& dir);

// The lobby's store, of the engine DIR/lobby.conf chooses, filled from the
// recordings when its index is new. Throws StoreProblem when it cannot be
// opened; so does a choice of PostgreSQL in a build without libpq.
[[nodiscard]] std::unique_ptr<GameStore> openLobbyStore(const std::string& dir);

}  // namespace wyrm
