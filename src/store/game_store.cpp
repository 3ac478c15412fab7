/*
 * Keeps the index in step with the recordings on disk. Rows come from two sides: the playing
 * program reports through started and left, while fromRecording replays a file for rows that are
 * new, stale or unchecked. rebuild replaces the whole index, and catchUp mends one player's part
 * of it. playing and hall check each row they read against the lease or the file's stamp, write
 * back what has changed and read the page again. A row's file is relative to the store's folder,
 * and pathOf makes it a path.
 */
#include "store/game_store.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "play/replay_check.hpp"
#include "recording/file/recording_source.hpp"
#include "store/game_files.hpp"
#include "store/sqlite_index.hpp"

namespace wyrm {

namespace {

// How many rows are looked at again in one go.
constexpr std::size_t kBatch = 64;
// A list read again after rows of it were mended: at most this often.
constexpr int kMendings = 4;

// A game that stopped without an ending has no value in over, so that is tested before it is
// dereferenced.
GameState stateAfter(const GameOutcome& outcome) {
    if (!outcome.over) {
        return GameState::PutDown;  // the terminal went, or the system ended it
    }
    switch (*outcome.over) {
        case GameOver::Quit:
            return GameState::PutDown;
        case GameOver::HeroDied:
            return GameState::HeroDied;
        case GameOver::MayorsEnding:
            return GameState::MayorsEnding;
    }
    return GameState::PutDown;
}

// Shared by left and fromRecording, so a reported game and a replayed one fill the row alike. The
// casts drop any fraction.
void takeHero(KeptGame& game, const GameOutcome& outcome) {
    const Player& hero = outcome.hero;
    game.hero = hero.name;
    game.heroClass = hero.className;
    game.level = static_cast<int>(hero.level);
    game.experience = static_cast<std::int64_t>(hero.experience);
    game.gold = static_cast<std::int64_t>(hero.gold);
    game.keys = static_cast<std::int64_t>(outcome.keys);
}

}  // namespace

GameStore::GameStore(std::string folder, StoreLayout layout, std::unique_ptr<GameIndex> index)
    : folder_(std::move(folder)), layout_(layout), index_(std::move(index)) {}

std::unique_ptr<GameStore> GameStore::open(const std::string& folder, StoreLayout layout) {
    auto index = std::make_unique<SqliteIndex>(folder + "/games.sqlite", folder);
    const bool made = index->opened() == SqliteIndex::Opened::Made;
    auto store = std::make_unique<GameStore>(folder, layout, std::move(index));
    // An index that was already there is used as it stands; just a newly made one costs a replay
    // of every recording.
    if (made) {
        (void)store->rebuild();
    }
    return store;
}

std::unique_ptr<GameStore> GameStore::inMemory(const std::string& folder, StoreLayout layout) {
    auto store = std::make_unique<GameStore>(folder, layout,
                                             std::make_unique<SqliteIndex>(":memory:", folder));
    (void)store->rebuild();
    return store;
}

std::string GameStore::pathOf(const KeptGame& game) const {
    return folder_ + "/" + game.file;
}

std::string GameStore::folderOf(const std::string& player) const {
    switch (layout_) {
        case StoreLayout::Lobby:
            return folder_ + "/players/" + player;
        case StoreLayout::Own:
            break;
    }
    return folder_;
}

namespace {

// The key of a game's row. It must follow the same layout as folderOf, or pathOf would point at a
// different file from the one listed.
std::string fileIn(StoreLayout layout, const std::string& player, const std::string& name) {
    switch (layout) {
        case StoreLayout::Lobby:
            return "players/" + player + "/" + name;
        case StoreLayout::Own:
            break;
    }
    return name;
}

std::string nameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

KeptGame GameStore::newGame(const std::string& player, std::int64_t now) const {
    const std::string name = newGameName(folderOf(player), now);
    // The start is read back from the name rather than taken from now alone, so this row and one
    // rebuilt later from the file agree on the second and the number within it.
    const GameName read = readGameName(name).value_or(GameName{.started = now});
    KeptGame game;
    game.file = fileIn(layout_, player, name);
    game.player = player;
    game.started = read.started;
    game.startedAgain = read.again;
    game.lastPlayed = now;
    return game;
}

KeptGame GameStore::fromRecording(const std::string& file, const std::string& player) {
    KeptGame game;
    game.file = file;
    game.player = player;
    const GameName read = readGameName(nameOf(file)).value_or(GameName{});
    game.started = read.started;
    game.startedAgain = read.again;
    const std::string path = pathOf(game);
    // The stamp is taken before the file is read: a write during the replay then leaves a stamp
    // that no longer matches, and the change is noticed later.
    game.stamp = stampOf(path);
    struct stat info {};
    game.lastPlayed = ::lstat(path.c_str(), &info) == 0 ? info.st_mtime : read.started;
    // A game in play returns early with no hero and an empty verdict; hall depends on that to
    // recognise it.
    if (index_->beingPlayed(file)) {
        game.state = GameState::Playing;
        return game;
    }
    try {
        FileSource source(path);
        RecordingReader reader(source);
        const ReplayCheck check = checkReplay(reader, path);
        // The hero is taken before the status is looked at, so a broken game's row still carries
        // one.
        takeHero(game, check.outcome);
        game.verdict = check.verdict.line;
        if (check.verdict.status != 0) {
            game.state = GameState::Broken;
            return game;
        }
        game.state = stateAfter(check.outcome);
        // To count as checked, a game must be over and its recording must hold a final screen.
        game.checked = !unfinished(game.state) && reader.finalScreen().has_value();
    } catch (const BadRecording& problem) {
        // A bad recording becomes a row of its own instead of an exception, so it does not stop
        // the rebuild or listing that asked for it.
        game.state = GameState::Broken;
        game.verdict = faultIn(path, problem);
    }
    return game;
}

std::size_t GameStore::rebuild() {
    // Every recording is replayed before the index is touched: a rebuild
    // of a large lobby takes a while, and the players' lists and the hall
    // stay as they were meanwhile.
    std::vector<std::string> players;
    switch (layout_) {
        case StoreLayout::Lobby:
            players = playerFoldersIn(folder_ + "/players");
            break;
        case StoreLayout::Own:
            // One player with an empty name, so the loop below runs once, over the store's own
            // folder.
            players.emplace_back();
            break;
    }
    std::vector<KeptGame> found;
    for (const std::string& player : players) {
        for (const std::string& name : gameFilesIn(folderOf(player))) {
            found.push_back(fromRecording(fileIn(layout_, player, name), player));
        }
    }
    index_->replaceAll(found);
    // A game that ended or went on while the others were replayed has moved
    // on from its reading above, and is read again.
    for (const KeptGame& game : found) {
        const FileStamp now = stampOf(pathOf(game));
        if (now == game.stamp) {
            continue;
        }
        // A size below zero means the file is gone.
        if (now.size < 0) {
            index_->forget(game.file);
        } else {
            index_->put(fromRecording(game.file, game.player));
        }
    }
    return found.size();
}

void GameStore::enterFiles(const std::string& player) {
    // The index is asked before the folder is listed. The other way round, a game started in
    // between would be known but not present, and its new row would be forgotten below.
    const std::vector<std::string> known = index_->filesOf(player);
    const std::set<std::string> knownSet(known.begin(), known.end());
    std::set<std::string> present;
    std::vector<KeptGame> found;
    for (const std::string& name : gameFilesIn(folderOf(player))) {
        std::string file = fileIn(layout_, player, name);
        if (!knownSet.contains(file)) {
            found.push_back(fromRecording(file, player));
        }
        present.insert(std::move(file));
    }
    index_->enterFound(found);
    // A recording deleted (or made a link) takes its row with it.
    for (const std::string& file : known) {
        if (!present.contains(file)) {
            index_->forget(file);
        }
    }
}

void GameStore::catchUp(const std::string& player) {
    // This goes first so that rows of deleted files are gone before the unfinished games are
    // looked through.
    enterFiles(player);
    // One batch a call: at most the 64 newest unfinished games are looked at.
    for (KeptGame& game : index_->unfinishedOf(player, {.from = 0, .count = kBatch})) {
        if (game.state == GameState::Playing && !index_->beingPlayed(game.file)) {
            index_->put(fromRecording(game.file, player));
        }
    }
}

void GameStore::catchUpAll() {
    switch (layout_) {
        case StoreLayout::Lobby:
            for (const std::string& player : playerFoldersIn(folder_ + "/players")) {
                catchUp(player);
            }
            return;
        case StoreLayout::Own:
            catchUp("");
            return;
    }
}

void GameStore::started(const KeptGame& game, std::int64_t now) {
    KeptGame row = game;
    row.state = GameState::Playing;
    row.lastPlayed = now;
    row.checked = false;
    // A game taken up again may end differently, so its earlier verdict no longer holds.
    row.verdict.clear();
    row.stamp = stampOf(pathOf(row));
    index_->put(row);
}

void GameStore::left(KeptGame game, const GameOutcome& outcome, std::int64_t now) {
    game.state = stateAfter(outcome);
    game.lastPlayed = now;
    game.checked = false;
    // With no verdict, a game that is over turns up in uncheckedOver, and the next look at the
    // hall replays it.
    game.verdict.clear();
    game.stamp = stampOf(pathOf(game));
    takeHero(game, outcome);
    index_->put(game);
}

std::vector<KeptGame> GameStore::playing(Page page) {
    // A mended row can leave the list and draw later rows into the page, so the page is read
    // again: with kMendings at 4, five reads at most.
    for (int again = 0;; ++again) {
        std::vector<KeptGame> games = index_->playing(page);
        bool mended = false;
        for (const KeptGame& game : games) {
            if (!index_->beingPlayed(game.file)) {
                // Its program died without a word: the recording says how it stands.
                index_->put(fromRecording(game.file, game.player));
                mended = true;
            }
        }
        if (!mended || again == kMendings) {
            // After the last read, rows just mended are still in this copy and are dropped, so the
            // page may come back short. A read that mended nothing drops none.
            std::erase_if(games, [&](const KeptGame& game) {
                return mended && !index_->beingPlayed(game.file);
            });
            return games;
        }
    }
}

bool GameStore::checkedStill(const KeptGame& game) {
    const FileStamp now = stampOf(pathOf(game));
    // Two stamps of a missing file are equal, so the size must be tested as well.
    return now.size >= 0 && now == game.stamp;
}

std::vector<KeptGame> GameStore::hall(Page page) {
    // Games that ended since the hall was last looked at are replayed first;
    // each is looked at once (its verdict says it has been).
    for (;;) {
        // The start stays at 0 because rows given a verdict leave this list; moving on by a batch
        // would skip games.
        const std::vector<KeptGame> unchecked = index_->uncheckedOver({.from = 0, .count = kBatch});
        if (unchecked.empty()) {
            break;
        }
        for (const KeptGame& game : unchecked) {
            KeptGame replayed = fromRecording(game.file, game.player);
            // The verdict must not stay empty, or the same row could be handed back again and the
            // loop would not end.
            if (replayed.verdict.empty()) {
                replayed.verdict = "not checked: it is being played";
            }
            index_->put(replayed);
        }
    }
    for (int again = 0;; ++again) {
        std::vector<KeptGame> games = index_->best(page);
        bool mended = false;
        for (const KeptGame& game : games) {
            if (!checkedStill(game)) {
                // Changed since it was checked: it enters again only if it
                // still plays to its end as recorded.
                index_->put(fromRecording(game.file, game.player));
                mended = true;
            }
        }
        if (!mended || again == kMendings) {
            // Unlike in playing, the files are compared once more even when nothing was mended,
            // which drops a game whose file changed since the loop above.
            std::erase_if(games, [&](const KeptGame& game) { return !checkedStill(game); });
            return games;
        }
    }
}

}  // namespace wyrm
