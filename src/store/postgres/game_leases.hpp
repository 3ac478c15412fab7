#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "store/postgres/postgres_connection.hpp"

namespace wyrm {

// Who plays a game: a host of the shared world and a session on it (the
// lobby's own name for one login's game).
struct LeaseHolder {
    std::string host;
    std::string session;

    bool operator==(const LeaseHolder&) const = default;
};

struct GameLease {
    LeaseHolder holder;
    // By the store's clock, the one clock every host shares.
    std::chrono::system_clock::time_point expires;
};

enum class LeaseAnswer {
    Granted,        // the game is the asker's until the lease expires
    HeldElsewhere,  // another holder has a live lease of it
};

struct LeaseOutcome {
    LeaseAnswer answer;
    // The asker's own lease when granted; otherwise the other holder's.
    GameLease lease;
};

// A game is played on one host at a time, and the recordings folder the
// hosts share may be a network file system, where flock does not hold from
// host to host. So the store holds who plays each game: a lease with a time
// to live, which the holder renews while it plays. A host that dies renews
// nothing, and its games' leases lapse after their time to live. Expiry is
// judged by the store's clock, so the hosts' own clocks may disagree.
// A game is named by its recording's path in the shared folder.
class GameLeases {
  public:
    explicit GameLeases(PostgresConnection& connection) : connection_(connection) {}

    // Takes the game for the holder unless another holder's lease of it is
    // live; the holder's own lease is renewed. Of many hosts asking at once,
    // exactly one is granted it (one statement, which the server orders
    // on the game's row).
    LeaseOutcome acquire(std::string_view game, const LeaseHolder& holder,
                         std::chrono::milliseconds timeToLive);

    // Extends the holder's lease by the time to live from now. False when
    // the lease is no longer the holder's (it lapsed and another took it,
    // or it was released): the holder has lost the game and must stop
    // playing it. A lapsed lease that no one took is still the holder's.
    bool renew(std::string_view game, const LeaseHolder& holder,
               std::chrono::milliseconds timeToLive);

    // Gives the game up. False when the lease was not the holder's.
    bool release(std::string_view game, const LeaseHolder& holder);

    // The live lease of a game, if it is being played.
    [[nodiscard]] std::optional<GameLease> liveLease(std::string_view game);

  private:
    PostgresConnection& connection_;
};

}  // namespace wyrm
