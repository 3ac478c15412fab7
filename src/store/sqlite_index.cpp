#include "store/sqlite_index.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <utility>

#include "recording/file/held_signals.hpp"
#include "recording/file/recording_file.hpp"

namespace wyrm {

namespace {

// The steps from one schema to the next: step i makes version i + 1 of an
// index at version i.
constexpr std::array<const char*, SqliteIndex::kSchemaVersion> kMigrations = {
    // 1: a row a game; each list's order has an index of its own, so a page
    // of it is read without sorting the rest.
    "CREATE TABLE games ("
    " file TEXT PRIMARY KEY,"
    " player TEXT NOT NULL,"
    " started INTEGER NOT NULL,"
    " started_again INTEGER NOT NULL,"
    " last_played INTEGER NOT NULL,"
    " state INTEGER NOT NULL,"
    " unfinished INTEGER NOT NULL,"
    " hero TEXT NOT NULL,"
    " class TEXT NOT NULL,"
    " level INTEGER NOT NULL,"
    " experience INTEGER NOT NULL,"
    " gold INTEGER NOT NULL,"
    " keys INTEGER NOT NULL,"
    " verdict TEXT NOT NULL,"
    " checked INTEGER NOT NULL,"
    " file_size INTEGER NOT NULL,"
    " file_changed INTEGER NOT NULL,"
    " file_inode INTEGER NOT NULL);"
    "CREATE INDEX games_of_player ON games (player, started DESC, started_again DESC);"
    "CREATE INDEX unfinished_of_player ON games"
    " (player, unfinished, started DESC, started_again DESC);"
    "CREATE INDEX games_by_state ON games (state, started DESC, started_again DESC);"
    "CREATE INDEX games_unchecked ON games (checked, state, started, started_again);"
    "CREATE INDEX hall_of_heroes ON games"
    " (checked, (state = 3) DESC, experience DESC, keys ASC, started ASC);",
};

constexpr int kBusyMillis = 10000;

// SQLite writes the index (and its log and shared memory) in any of its
// calls that change or close it; past the file size limit such a write
// raises SIGXFSZ, which would end the program, terminal and all. Held back,
// the write fails and is reported like any other.
void rollBack(sqlite3* db) {
    const WriteSignalsHeld held;
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// An index is switched to its write-ahead log once, by the program that
// opens it first. Programs opening a new one at the same moment meet in
// the switch, which SQLite answers with "database is locked" at once
// instead of waiting as it does for other writes: it is tried again, for
// as long as any other write would wait.
constexpr int kSwitchAgainMillis = 5;

int switchToWriteAheadLog(sqlite3* db) {
    for (int waited = 0;; waited += kSwitchAgainMillis) {
        int code = SQLITE_OK;
        {
            const WriteSignalsHeld held;
            code = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        }
        if ((code & 0xFF) != SQLITE_BUSY || waited >= kBusyMillis) {
            return code;
        }
        sqlite3_sleep(kSwitchAgainMillis);
    }
}

bool damaged(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

constexpr const char* kGameColumns =
    "file, player, started, started_again, last_played, state, hero, class, level, experience, "
    "gold, keys, verdict, checked, file_size, file_changed, file_inode";

int stateNumber(GameState state) {
    switch (state) {
        case GameState::Playing:
            return 0;
        case GameState::PutDown:
            return 1;
        case GameState::HeroDied:
            return 2;
        case GameState::MayorsEnding:
            return 3;
        case GameState::Broken:
            return 4;
    }
    return 4;
}

GameState stateOf(int number) {
    switch (number) {
        case 0:
            return GameState::Playing;
        case 1:
            return GameState::PutDown;
        case 2:
            return GameState::HeroDied;
        case 3:
            return GameState::MayorsEnding;
        default:
            return GameState::Broken;
    }
}

}  // namespace

// A prepared statement that finalizes itself.
class SqliteIndex::Statement {
  public:
    Statement(const SqliteIndex& index, const std::string& sql) : index_(index) {
        if (sqlite3_prepare_v2(index.db_, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) {
            throw index.problem("cannot read the index");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int at, const std::string& text) {
        sqlite3_bind_text(statement_, at, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int at, std::int64_t value) { sqlite3_bind_int64(statement_, at, value); }

    // The next row; false at the end.
    bool step() {
        const WriteSignalsHeld held;
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) {
            return true;
        }
        if (code != SQLITE_DONE) {
            throw index_.problem("cannot use the index");
        }
        return false;
    }
    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    [[nodiscard]] std::int64_t number(int column) const {
        return sqlite3_column_int64(statement_, column);
    }
    [[nodiscard]] std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes == nullptr
                   ? std::string()
                   : std::string(
                         reinterpret_cast<const char*>(bytes),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
    }

    [[nodiscard]] KeptGame game() const {
        KeptGame game;
        game.file = text(0);
        game.player = text(1);
        game.started = number(2);
        game.startedAgain = static_cast<int>(number(3));
        game.lastPlayed = number(4);
        game.state = stateOf(static_cast<int>(number(5)));
        game.hero = text(6);
        game.heroClass = text(7);
        game.level = static_cast<int>(number(8));
        game.experience = number(9);
        game.gold = number(10);
        game.keys = number(11);
        game.verdict = text(12);
        game.checked = number(13) != 0;
        game.stamp = {.size = number(14), .changed = number(15), .inode = number(16)};
        return game;
    }

  private:
    const SqliteIndex& index_;
    sqlite3_stmt* statement_ = nullptr;
};

SqliteIndex::SqliteIndex(const std::string& file, std::string folder)
    : file_(file), folder_(std::move(folder)) {
    if (openFile()) {
        return;
    }
    // No database, or a damaged one: the recordings are the truth, so the
    // index starts again from them.
    {
        const WriteSignalsHeld held;
        sqlite3_close(db_);
    }
    db_ = nullptr;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ::unlink((file_ + suffix).c_str());
    }
    damaged_ = false;
    if (!openFile()) {
        throw problem("cannot make the index");
    }
    opened_ = Opened::Made;
}

SqliteIndex::~SqliteIndex() {
    {
        const WriteSignalsHeld held;
        sqlite3_close(db_);
    }
    if (damaged_) {
        // Made again from the recordings when it is next opened.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            ::unlink((file_ + suffix).c_str());
        }
    }
}

// Opens the file and brings its schema to this program's; false for a file
// that is damaged or no database.
bool SqliteIndex::openFile() {
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
        if (damaged(code)) {
            return false;
        }
        throw problem("cannot open the index");
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMillis);
    try {
        if (switchToWriteAheadLog(db_) != SQLITE_OK) {
            throw problem("cannot write the index");
        }
        exec("PRAGMA synchronous = NORMAL");
        prepareSchema();
        // A damaged file is mostly found here, by its first page; damage
        // further in is found when a list meets it (problem()).
        Statement look(*this, "SELECT file FROM games LIMIT 1");
        (void)look.step();
    } catch (const StoreProblem&) {
        if (damaged(sqlite3_extended_errcode(db_))) {
            return false;
        }
        throw;
    }
    return true;
}

void SqliteIndex::prepareSchema() {
    exec("BEGIN IMMEDIATE");
    try {
        const auto at = [&] {
            Statement version(*this, "PRAGMA user_version");
            version.step();
            return static_cast<std::size_t>(version.number(0));
        }();
        if (at != kMigrations.size()) {
            // New, or another schema's: what an older one held is learnt
            // again from the recordings under this one, and a newer
            // program's rows are not guessed at. The steps make every
            // version in turn.
            opened_ = Opened::Made;
            exec("DROP TABLE IF EXISTS games");
            for (const char* step : kMigrations) {
                exec(step);
            }
            exec(("PRAGMA user_version = " + std::to_string(kMigrations.size())).c_str());
        }
        exec("COMMIT");
    } catch (...) {
        rollBack(db_);
        throw;
    }
}

void SqliteIndex::exec(const char* sql) {
    const WriteSignalsHeld held;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw problem("cannot write the index");
    }
}

StoreProblem SqliteIndex::problem(const std::string& doing) const {
    if (db_ != nullptr && damaged(sqlite3_extended_errcode(db_))) {
        damaged_ = true;
    }
    const char* why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    return StoreProblem(doing + " " + file_ + ": " + why);
}

void SqliteIndex::write(const KeptGame& game, bool replace) {
    Statement statement(*this, std::string(replace ? "INSERT OR REPLACE" : "INSERT OR IGNORE") +
                                   " INTO games (" + kGameColumns +
                                   ", unfinished) VALUES "
                                   "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14,"
                                   " ?15, ?16, ?17, ?18)");
    statement.bind(1, game.file);
    statement.bind(2, game.player);
    statement.bind(3, game.started);
    statement.bind(4, std::int64_t{game.startedAgain});
    statement.bind(5, game.lastPlayed);
    statement.bind(6, std::int64_t{stateNumber(game.state)});
    statement.bind(7, game.hero);
    statement.bind(8, game.heroClass);
    statement.bind(9, std::int64_t{game.level});
    statement.bind(10, game.experience);
    statement.bind(11, game.gold);
    statement.bind(12, game.keys);
    statement.bind(13, game.verdict);
    statement.bind(14, std::int64_t{game.checked ? 1 : 0});
    statement.bind(15, game.stamp.size);
    statement.bind(16, game.stamp.changed);
    statement.bind(17, game.stamp.inode);
    statement.bind(18, std::int64_t{unfinished(game.state) ? 1 : 0});
    statement.step();
}

void SqliteIndex::put(const KeptGame& game) {
    write(game, true);
}

void SqliteIndex::enterFound(std::span<const KeptGame> games) {
    if (!games.empty()) {
        enterAll(games, false);
    }
}

void SqliteIndex::replaceAll(std::span<const KeptGame> games) {
    enterAll(games, true);
}

void SqliteIndex::enterAll(std::span<const KeptGame> games, bool emptiedFirst) {
    exec("BEGIN IMMEDIATE");
    try {
        if (emptiedFirst) {
            exec("DELETE FROM games");
        }
        for (const KeptGame& game : games) {
            write(game, false);
        }
        exec("COMMIT");
    } catch (...) {
        rollBack(db_);
        throw;
    }
}

void SqliteIndex::forget(const std::string& file) {
    Statement statement(*this, "DELETE FROM games WHERE file = ?1");
    statement.bind(1, file);
    statement.step();
}

std::optional<KeptGame> SqliteIndex::find(const std::string& file) {
    Statement statement(*this,
                        std::string("SELECT ") + kGameColumns + " FROM games WHERE file = ?1");
    statement.bind(1, file);
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.game();
}

std::vector<std::string> SqliteIndex::filesOf(const std::string& player) {
    Statement statement(*this, "SELECT file FROM games WHERE player = ?1");
    statement.bind(1, player);
    std::vector<std::string> files;
    while (statement.step()) {
        files.push_back(statement.text(0));
    }
    return files;
}

std::vector<KeptGame> SqliteIndex::rows(const char* where, const std::string* player, Page page) {
    Statement statement(*this, std::string("SELECT ") + kGameColumns + " FROM games " + where +
                                   " LIMIT ?2 OFFSET ?3");
    if (player != nullptr) {
        statement.bind(1, *player);
    }
    statement.bind(2, static_cast<std::int64_t>(page.count));
    statement.bind(3, static_cast<std::int64_t>(page.from));
    std::vector<KeptGame> games;
    while (statement.step()) {
        games.push_back(statement.game());
    }
    return games;
}

std::vector<KeptGame> SqliteIndex::unfinishedOf(const std::string& player, Page page) {
    return rows("WHERE player = ?1 AND unfinished = 1 ORDER BY started DESC, started_again DESC",
                &player, page);
}

std::vector<KeptGame> SqliteIndex::gamesOf(const std::string& player, Page page) {
    return rows("WHERE player = ?1 AND state != 0 ORDER BY started DESC, started_again DESC",
                &player, page);
}

std::vector<KeptGame> SqliteIndex::everyGameOf(const std::string& player, Page page) {
    return rows("WHERE player = ?1 ORDER BY started DESC, started_again DESC", &player, page);
}

std::vector<KeptGame> SqliteIndex::playing(Page page) {
    return rows("WHERE state = 0 ORDER BY started DESC, started_again DESC", nullptr, page);
}

std::vector<KeptGame> SqliteIndex::uncheckedOver(Page page) {
    return rows(
        "WHERE checked = 0 AND state IN (2, 3) AND verdict = '' ORDER BY started ASC, "
        "started_again ASC",
        nullptr, page);
}

std::vector<KeptGame> SqliteIndex::best(Page page) {
    return rows(
        "WHERE checked = 1 ORDER BY (state = 3) DESC, experience DESC, keys ASC, started ASC",
        nullptr, page);
}

std::size_t SqliteIndex::countOf(const std::string& player) {
    Statement statement(*this, "SELECT count(*) FROM games WHERE player = ?1");
    statement.bind(1, player);
    statement.step();
    return static_cast<std::size_t>(statement.number(0));
}

std::uint64_t SqliteIndex::bytesOf(const std::string& player) {
    Statement statement(*this, "SELECT sum(max(file_size, 0)) FROM games WHERE player = ?1");
    statement.bind(1, player);
    statement.step();
    return static_cast<std::uint64_t>(std::max<std::int64_t>(statement.number(0), 0));
}

bool SqliteIndex::takeLease(const std::string& /*file*/) {
    // The recording file takes its own lock when the game takes it.
    return true;
}

bool SqliteIndex::renewLease(const std::string& /*file*/) {
    // The lock holds while the program lives.
    return true;
}

void SqliteIndex::releaseLease(const std::string& /*file*/) {}

std::optional<std::string> SqliteIndex::hostPlaying(const std::string& /*file*/) {
    return std::nullopt;
}

bool SqliteIndex::beingPlayed(const std::string& file) {
    return RecordingFile::isBeingRecorded(folder_ + "/" + file);
}

}  // namespace wyrm
