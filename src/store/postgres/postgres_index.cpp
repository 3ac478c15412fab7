/*
 * Keeps the games table of a shared PostgreSQL store and answers lists, counts and leases from it.
 * Once connected, statements run inside asked, which turns a PostgresError into a StoreProblem and
 * may run its action a second time after a reconnection, so an action must leave the same rows
 * when repeated. Rows are read by position through gameIn and written by position through
 * valuesOf, so the column list, the SQL and these two change together. Leases go through leases_
 * on the same connection, while renewedAt_ remembers locally when they were last confirmed.
 */
#include "store/postgres/postgres_index.hpp"

#include <algorithm>
#include <utility>

#include "store/postgres/games_schema.hpp"
#include "store/postgres/postgres_error.hpp"
#include "store/postgres/postgres_transaction.hpp"

// Every list reads the same columns, in this order (see gameIn); a literal,
// so that each statement stays one literal.
#define WYRM_GAME_COLUMNS                                                                    \
    "file, player, extract(epoch FROM started)::bigint, started_again, "                     \
    "extract(epoch FROM last_played)::bigint, state, hero, class, level, experience, gold, " \
    "keys, verdict, checked, file_size, file_changed, file_inode"

namespace wyrm {

namespace {

// These words are what the state column holds, and the list queries below spell them out again
// ('playing', 'put_down', 'died', 'mayors_ending'): a word changed here alone would drop its games
// from those lists.
const char* stateText(GameState state) {
    switch (state) {
        case GameState::Playing:
            return "playing";
        case GameState::PutDown:
            return "put_down";
        case GameState::HeroDied:
            return "died";
        case GameState::MayorsEnding:
            return "mayors_ending";
        case GameState::Broken:
            return "broken";
    }
    return "broken";
}

// Searches by way of stateText, so the two directions cannot disagree. A new state must join this
// list too, or its rows would read back as Broken.
GameState stateOf(std::string_view text) {
    for (const GameState state : {GameState::Playing, GameState::PutDown, GameState::HeroDied,
                                  GameState::MayorsEnding, GameState::Broken}) {
        if (text == stateText(state)) {
            return state;
        }
    }
    return GameState::Broken;
}

// The numbers are positions in WYRM_GAME_COLUMNS, from 0 for file to 16 for file_inode. A NULL or
// malformed number makes integer throw, which fails the whole list rather than skipping the row.
KeptGame gameIn(const PostgresResult& rows, int row) {
    KeptGame game;
    // Copied, since the views text gives end with the result and the game outlives it.
    game.file = std::string(rows.text(row, 0));
    game.player = std::string(rows.text(row, 1));
    game.started = rows.integer(row, 2);
    game.startedAgain = static_cast<int>(rows.integer(row, 3));
    game.lastPlayed = rows.integer(row, 4);
    game.state = stateOf(rows.text(row, 5));
    game.hero = std::string(rows.text(row, 6));
    game.heroClass = std::string(rows.text(row, 7));
    game.level = static_cast<int>(rows.integer(row, 8));
    game.experience = rows.integer(row, 9);
    game.gold = rows.integer(row, 10);
    game.keys = rows.integer(row, 11);
    game.verdict = std::string(rows.text(row, 12));
    game.checked = rows.truth(row, 13);
    game.stamp = {.size = rows.integer(row, 14),
                  .changed = rows.integer(row, 15),
                  .inode = rows.integer(row, 16)};
    return game;
}

std::vector<KeptGame> gamesIn(const PostgresResult& rows) {
    std::vector<KeptGame> games;
    games.reserve(static_cast<std::size_t>(rows.rows()));
    for (int row = 0; row < rows.rows(); ++row) {
        games.push_back(gameIn(rows, row));
    }
    return games;
}

// A game's values, in the order of the writing statements' parameters.
std::vector<SqlValue> valuesOf(const KeptGame& game) {
    // The table keeps no negative counts: a row that had one would be
    // refused whole, and the index would lose the game.
    const auto atLeastZero = [](std::int64_t value) { return std::max<std::int64_t>(value, 0); };
    // Seventeen values for $1 to $17. An experience of -5 is sent as 0, and a startedAgain of 0 as
    // 1; the times and the file's stamp go as they are. The truth is sent as a word because
    // SqlValue takes no bool.
    return {game.file,
            game.player,
            game.started,
            std::max(game.startedAgain, 1),
            game.lastPlayed,
            stateText(game.state),
            game.hero,
            game.heroClass,
            std::max(game.level, 0),
            atLeastZero(game.experience),
            atLeastZero(game.gold),
            atLeastZero(game.keys),
            game.verdict,
            game.checked ? "true" : "false",
            game.stamp.size,
            game.stamp.changed,
            game.stamp.inode};
}

// Works on its own copy of the values, so the caller's stay as they were. With one value before
// it, a page of 20 from 40 becomes $2 = 20 and $3 = 40; with none, $1 and $2.
std::vector<SqlValue> pageOf(std::vector<SqlValue> values, Page page) {
    values.emplace_back(static_cast<std::int64_t>(page.count));
    values.emplace_back(static_cast<std::int64_t>(page.from));
    return values;
}

// The first connection is made in the constructor's initialiser list, before there is a
// connection_ for asked to work on, so its failure is translated here.
PostgresConnection connected(std::string_view connectionString) {
    try {
        return PostgresConnection(connectionString);
    } catch (const PostgresError& problem) {
        throw StoreProblem(std::string("cannot open the store: ") + problem.what());
    }
}

}  // namespace

// connection_ is declared before leases_ in the class and so is built first; swapping the two
// members would hand leases_ a connection not yet made.
PostgresIndex::PostgresIndex(std::string_view connectionString, LeaseHolder holder,
                             std::chrono::milliseconds timeToLive)
    : connection_(connected(connectionString)),
      leases_(connection_),
      holder_(std::move(holder)),
      timeToLive_(timeToLive) {
    made_ = asked("cannot open", [&] { return migrateGamesSchema(connection_) == 0; });
}

// The inner try decides whether a failure earns a second run; the outer one translates whatever
// still fails, be it the rethrown first error, the reconnection or the second run. There is no
// third run. The action is called as it stands both times, so it must not use up what it captures.
template <typename Action>
auto PostgresIndex::asked(const char* doing, Action action) -> decltype(action()) {
    try {
        try {
            return action();
        } catch (const PostgresError&) {
            // A refusal (a key taken, a lost race, a bad value) is the
            // caller's to judge, and is never asked again; nor is a server
            // that left the last reconnection waiting (see reconnect).
            if (!connection_.lost() || !reconnectDue()) {
                throw;
            }
        }
        // The server restarted or the way to it failed. Every call of this
        // index may be made twice: a read, or a write that leaves the same
        // rows when it runs again (a game's row written whole, a delete, a
        // lease asked for or renewed again by its holder), so one whose
        // answer was lost after it committed does no harm when asked again.
        reconnect();
        return action();
    } catch (const PostgresError& problem) {
        throw StoreProblem(std::string(doing) + " the store: " + problem.what());
    }
}

bool PostgresIndex::reconnectDue() const {
    return std::chrono::steady_clock::now() >= nextReconnect_;
}

// Called when the connection is lost and reconnectDue allows it. Only a failure moves
// nextReconnect_; after a success it stays in the past, so a later loss is met at once.
void PostgresIndex::reconnect() {
    const auto start = std::chrono::steady_clock::now();
    try {
        connection_.reconnect();
    } catch (const PostgresError&) {
        // A server that refuses at once is asked again at the next call; one
        // that never answers held this call for its connect_timeout, and is
        // left alone for ten times as long, so that the player's keys are not
        // all held by it while it is away.
        const auto now = std::chrono::steady_clock::now();
        // An attempt that failed after 3 seconds puts the next one off for 30; one refused within
        // a millisecond, for about 10 milliseconds.
        nextReconnect_ = now + kReconnectPauses * (now - start);
        throw;
    }
}

// One statement that inserts the row or overwrites all its columns but the key, so the last writer
// wins and running it twice changes nothing more. Unlike enterAll, it does not spare a row already
// there.
void PostgresIndex::put(const KeptGame& game) {
    asked("cannot write", [&] {
        connection_.run(
            R"(INSERT INTO games (file, player, started, started_again, last_played, state, hero,
                   class, level, experience, gold, keys, verdict, checked, file_size,
                   file_changed, file_inode)
               VALUES ($1, $2, to_timestamp($3::bigint), $4, to_timestamp($5::bigint), $6, $7,
                       $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)
               ON CONFLICT (file) DO UPDATE SET
                   player = excluded.player, started = excluded.started,
                   started_again = excluded.started_again, last_played = excluded.last_played,
                   state = excluded.state, hero = excluded.hero, class = excluded.class,
                   level = excluded.level, experience = excluded.experience,
                   gold = excluded.gold, keys = excluded.keys, verdict = excluded.verdict,
                   checked = excluded.checked, file_size = excluded.file_size,
                   file_changed = excluded.file_changed, file_inode = excluded.file_inode)",
            valuesOf(game));
    });
}

// With nothing found there is nothing to write, so the server is not asked at all.
void PostgresIndex::enterFound(std::span<const KeptGame> games) {
    if (!games.empty()) {
        enterAll(games, false);
    }
}

// No check for an empty span here: replacing with no games is a valid request, and leaves the
// table empty.
void PostgresIndex::replaceAll(std::span<const KeptGame> games) {
    enterAll(games, true);
}

void PostgresIndex::enterAll(std::span<const KeptGame> games, bool emptiedFirst) {
    asked("cannot write", [&] {
        // Begun inside the action, so a second run starts again from BEGIN. When a statement
        // throws, the transaction's destructor rolls back before asked handles the error, and the
        // table keeps its former rows, even after the DELETE.
        PostgresTransaction transaction(connection_);
        if (emptiedFirst) {
            connection_.run("DELETE FROM games");
        }
        // A file already in the table, or met earlier in this span, keeps its first row: the
        // conflict is passed over instead of failing the transaction.
        for (const KeptGame& game : games) {
            connection_.run(
                R"(INSERT INTO games (file, player, started, started_again, last_played, state,
                       hero, class, level, experience, gold, keys, verdict, checked, file_size,
                       file_changed, file_inode)
                   VALUES ($1, $2, to_timestamp($3::bigint), $4, to_timestamp($5::bigint), $6,
                           $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)
                   ON CONFLICT (file) DO NOTHING)",
                valuesOf(game));
        }
        transaction.commit();
    });
}

// A file with no row is no error: the DELETE then matches nothing.
void PostgresIndex::forget(const std::string& file) {
    asked("cannot write", [&] { connection_.run("DELETE FROM games WHERE file = $1", {file}); });
}

std::optional<KeptGame> PostgresIndex::find(const std::string& file) {
    // The return type is spelled out because the two returns differ in type and could not be
    // deduced.
    return asked("cannot read", [&]() -> std::optional<KeptGame> {
        const PostgresResult rows =
            connection_.run("SELECT " WYRM_GAME_COLUMNS " FROM games WHERE file = $1", {file});
        if (rows.rows() == 0) {
            return std::nullopt;
        }
        return gameIn(rows, 0);
    });
}

// All of the player's files at once, with no page and in no promised order.
std::vector<std::string> PostgresIndex::filesOf(const std::string& player) {
    return asked("cannot read", [&] {
        const PostgresResult rows =
            connection_.run("SELECT file FROM games WHERE player = $1", {player});
        std::vector<std::string> files;
        files.reserve(static_cast<std::size_t>(rows.rows()));
        for (int row = 0; row < rows.rows(); ++row) {
            files.emplace_back(rows.text(row, 0));
        }
        return files;
    });
}

// Each page is a fresh query, so a game added or removed between two calls shifts the rows that a
// later offset reaches.
std::vector<KeptGame> PostgresIndex::gamesPaged(Sql statement, const std::vector<SqlValue>& values,
                                                Page page) {
    // The values are copied at each try: a call asked again after a
    // reconnection runs with them whole.
    return asked("cannot read",
                 [&] { return gamesIn(connection_.run(statement, pageOf(values, page))); });
}

// Newest first; of two games with the same start, the one with the higher started_again leads.
std::vector<KeptGame> PostgresIndex::unfinishedOf(const std::string& player, Page page) {
    return gamesPaged("SELECT " WYRM_GAME_COLUMNS
                      " FROM games WHERE player = $1 AND state IN ('playing', 'put_down')"
                      " ORDER BY started DESC, started_again DESC LIMIT $2 OFFSET $3",
                      {player}, page);
}

// Leaves out games marked as playing but keeps those put down, which therefore stand both here and
// in unfinishedOf.
std::vector<KeptGame> PostgresIndex::gamesOf(const std::string& player, Page page) {
    return gamesPaged("SELECT " WYRM_GAME_COLUMNS
                      " FROM games WHERE player = $1 AND state <> 'playing'"
                      " ORDER BY started DESC, started_again DESC"
                      " LIMIT $2 OFFSET $3",
                      {player}, page);
}

std::vector<KeptGame> PostgresIndex::everyGameOf(const std::string& player, Page page) {
    return gamesPaged("SELECT " WYRM_GAME_COLUMNS
                      " FROM games WHERE player = $1"
                      " ORDER BY started DESC, started_again DESC"
                      " LIMIT $2 OFFSET $3",
                      {player}, page);
}

// USING merges the two file columns into one, which lets the bare name in WYRM_GAME_COLUMNS stand.
// The expiry is judged by the server's clock, so the hosts' clocks need not agree.
std::vector<KeptGame> PostgresIndex::playing(Page page) {
    // Who plays a game is its live lease, whatever its row last said: a
    // host that died left its rows at "playing", and its leases lapse.
    return gamesPaged("SELECT " WYRM_GAME_COLUMNS
                      " FROM games JOIN game_leases USING (file)"
                      " WHERE game_leases.expires > now() AND state = 'playing'"
                      " ORDER BY started DESC, started_again DESC LIMIT $1 OFFSET $2",
                      {}, page);
}

// Oldest first. A game that is checked leaves this list, and those behind it move up, which
// matters to a caller that checks while it pages.
std::vector<KeptGame> PostgresIndex::uncheckedOver(Page page) {
    return gamesPaged("SELECT " WYRM_GAME_COLUMNS
                      " FROM games WHERE NOT checked AND state IN ('died', 'mayors_ending')"
                      " AND verdict = '' ORDER BY started, started_again LIMIT $1 OFFSET $2",
                      {}, page);
}

// True sorts above false in descending order, so a mayor's ending with 500 experience ranks above
// a death with 9000. Equal experience goes to the fewer keys, then to the earlier start.
std::vector<KeptGame> PostgresIndex::best(Page page) {
    return gamesPaged("SELECT " WYRM_GAME_COLUMNS
                      " FROM games WHERE checked ORDER BY (state = 'mayors_ending') DESC,"
                      " experience DESC, keys, started LIMIT $1 OFFSET $2",
                      {}, page);
}

// count(*) answers with one row even for a player without games, so row 0 can be read without a
// check.
std::size_t PostgresIndex::countOf(const std::string& player) {
    return asked("cannot read", [&] {
        const PostgresResult rows =
            connection_.run("SELECT count(*) FROM games WHERE player = $1", {player});
        return static_cast<std::size_t>(rows.integer(0, 0));
    });
}

// A sum over no rows is NULL, which integer would refuse, hence the coalesce to 0. Negative sizes
// count as nothing: 300, -1 and 200 make 500.
std::uint64_t PostgresIndex::bytesOf(const std::string& player) {
    return asked("cannot read", [&] {
        const PostgresResult rows = connection_.run(
            "SELECT coalesce(sum(greatest(file_size, 0)), 0)::bigint FROM games"
            " WHERE player = $1",
            {player});
        return static_cast<std::uint64_t>(std::max<std::int64_t>(rows.integer(0, 0), 0));
    });
}

// False means another holder has the game, an ordinary answer; a failing server throws
// StoreProblem instead.
bool PostgresIndex::takeLease(const std::string& file) {
    return asked("cannot lease a game from", [&] {
        const LeaseOutcome outcome = leases_.acquire(file, holder_, timeToLive_);
        switch (outcome.answer) {
            case LeaseAnswer::Granted:
                // A grant counts as a renewal, so renewLease leaves the server alone for the first
                // third of the time to live.
                renewedAt_[file] = std::chrono::steady_clock::now();
                return true;
            case LeaseAnswer::HeldElsewhere:
                return false;
        }
        return false;
    });
}

// With a time to live of 30 seconds, calls within 10 seconds of the last confirmation return true
// without asking, so a true may rest on an answer that old. A game with no entry in renewedAt_ is
// always asked about.
bool PostgresIndex::renewLease(const std::string& file) {
    const auto now = std::chrono::steady_clock::now();
    const auto last = renewedAt_.find(file);
    if (last != renewedAt_.end() && now - last->second < timeToLive_ / 3) {
        return true;
    }
    return asked("cannot renew a game's lease in", [&] {
        const bool kept = leases_.renew(file, holder_, timeToLive_);
        if (kept) {
            // The time from before the request is kept, so the wait for the answer is not counted
            // as lease time. A refused renewal leaves the old entry, already past its third, and
            // the next call asks again.
            renewedAt_[file] = now;
        }
        return kept;
    });
}

void PostgresIndex::releaseLease(const std::string& file) {
    // Erased before the server is asked: should the release fail, renewLease still cannot answer
    // true from memory.
    renewedAt_.erase(file);
    asked("cannot give a game's lease back to", [&] { leases_.release(file, holder_); });
}

// The holder is not compared with holder_, so a game this very session has leased counts as being
// played too.
bool PostgresIndex::beingPlayed(const std::string& file) {
    return hostPlaying(file).has_value();
}

std::optional<std::string> PostgresIndex::hostPlaying(const std::string& file) {
    return asked("cannot read", [&]() -> std::optional<std::string> {
        if (const std::optional<GameLease> lease = leases_.liveLease(file)) {
            return lease->holder.host;
        }
        return std::nullopt;
    });
}

}  // namespace wyrm
