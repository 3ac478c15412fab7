#include "store/postgres/game_leases.hpp"

#include <stdexcept>
#include <string>

#include "store/postgres/postgres_error.hpp"

namespace wyrm {

namespace {

// A lease read back from the store: its holder's host and session in the
// first two columns and its expiry, in microseconds since 1970, in the
// third.
GameLease leaseIn(const PostgresResult& answer) {
    return {.holder = {.host = std::string(answer.text(0, 0)),
                       .session = std::string(answer.text(0, 1))},
            .expires = std::chrono::system_clock::time_point(
                std::chrono::microseconds(answer.integer(0, 2)))};
}

std::int64_t milliseconds(std::chrono::milliseconds timeToLive) {
    if (timeToLive.count() <= 0) {
        throw std::invalid_argument("a lease's time to live must be positive");
    }
    return timeToLive.count();
}

// A refused game whose lease is gone by the time its holder is asked for
// (released or lapsed in between) is asked for again; a few times are
// plenty, since each round is another holder's whole game.
constexpr int kAcquireRounds = 5;

}  // namespace

LeaseOutcome GameLeases::acquire(std::string_view game, const LeaseHolder& holder,
                                 std::chrono::milliseconds timeToLive) {
    const std::int64_t ttl = milliseconds(timeToLive);
    for (int round = 0; round < kAcquireRounds; ++round) {
        // One statement: the server lets one caller at a time insert or
        // update the game's row, and the one that finds a live lease of
        // another holder there updates nothing and is refused.
        const PostgresResult taken = connection_.run(
            R"(INSERT INTO game_leases AS lease (file, host, session, acquired, expires)
               VALUES ($1, $2, $3, now(), now() + $4::bigint * interval '1 millisecond')
               ON CONFLICT (file) DO UPDATE
               SET host = excluded.host, session = excluded.session,
                   acquired = CASE WHEN lease.host = excluded.host
                                        AND lease.session = excluded.session
                                   THEN lease.acquired ELSE excluded.acquired END,
                   expires = excluded.expires
               WHERE lease.expires <= now()
                  OR (lease.host = excluded.host AND lease.session = excluded.session)
               RETURNING host, session, (extract(epoch FROM expires) * 1000000)::bigint)",
            {game, holder.host, holder.session, ttl});
        if (taken.rows() == 1) {
            return {.answer = LeaseAnswer::Granted, .lease = leaseIn(taken)};
        }
        if (const std::optional<GameLease> other = liveLease(game)) {
            return {.answer = LeaseAnswer::HeldElsewhere, .lease = *other};
        }
    }
    throw PostgresError("the lease of " + oneLine(game) + " changed hands " +
                            std::to_string(kAcquireRounds) + " times while it was asked for",
                        "");
}

bool GameLeases::renew(std::string_view game, const LeaseHolder& holder,
                       std::chrono::milliseconds timeToLive) {
    const PostgresResult renewed = connection_.run(
        R"(UPDATE game_leases SET expires = now() + $4::bigint * interval '1 millisecond'
           WHERE file = $1 AND host = $2 AND session = $3)",
        {game, holder.host, holder.session, milliseconds(timeToLive)});
    return renewed.rowsAffected() == 1;
}

bool GameLeases::release(std::string_view game, const LeaseHolder& holder) {
    const PostgresResult released =
        connection_.run("DELETE FROM game_leases WHERE file = $1 AND host = $2 AND session = $3",
                        {game, holder.host, holder.session});
    return released.rowsAffected() == 1;
}

std::optional<GameLease> GameLeases::liveLease(std::string_view game) {
    const PostgresResult live = connection_.run(
        R"(SELECT host, session, (extract(epoch FROM expires) * 1000000)::bigint
           FROM game_leases WHERE file = $1 AND expires > now())",
        {game});
    if (live.rows() == 0) {
        return std::nullopt;
    }
    return leaseIn(live);
}

}  // namespace wyrm
