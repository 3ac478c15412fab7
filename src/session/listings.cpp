#include "session/listings.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "session/lobby_settings.hpp"
#include "session/lobby_store.hpp"
#include "session/session_support.hpp"
#include "session/state_folder.hpp"
#include "store/game_files.hpp"
#include "store/game_store.hpp"

namespace wyrm {

namespace {

// The lists are printed whole, a page of the index at a time.
constexpr std::size_t kPage = 500;
// The hall names this many heroes.
constexpr std::size_t kHallPlaces = 20;

// A column `width` wide; one that does not fit (a hero's long name) still
// ends with a space, so that it never runs into the next.
std::string padded(std::string text, std::size_t width) {
    text.append(text.size() < width ? width - text.size() : 1, ' ');
    return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

Listing failed(const std::string& line) {
    return {.status = 1,
            .text = "wyrmdelve: " + shownSafely(line) + "\n",
            .stream = OutputStream::Error};
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string heroOf(const KeptGame& game) {
    return game.hero.empty() ? std::string("(no hero yet)") : shownSafely(game.hero);
}

// The owner of a folder; none when it cannot be looked at.
std::optional<uid_t> ownerOf(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_uid;
}

// Whether the folder is the lister's to write. A keeper who lists the
// lobby as another user (root) must leave no file there: an index, or its
// log, of root's would lock the lobby's own user out of it. A backup on a
// disk mounted read-only cannot be written either.
bool listersToWrite(const std::string& folder) {
    return ownerOf(folder) == ::geteuid() &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
}

// Whether the index is on a PostgreSQL server (so nothing of it is
// written into the folder).
bool onPostgresql(const std::string& folder, StoreLayout layout) {
    return layout == StoreLayout::Lobby && storeChoiceIn(folder).postgresql.has_value();
}

// The folder's store with its own index: the lobby's of the engine its
// settings choose, or a player's SQLite one.
std::unique_ptr<GameStore> storeOpened(const std::string& folder, StoreLayout layout) {
    return layout == StoreLayout::Lobby ? openLobbyStore(folder) : GameStore::open(folder, layout);
}

// The folder's store, for a list: a folder that is not the lister's to
// write is listed from an index made in memory from its recordings.
std::unique_ptr<GameStore> storeToList(const std::string& folder, StoreLayout layout) {
    if (!onPostgresql(folder, layout) && !listersToWrite(folder)) {
        return GameStore::inMemory(folder, layout);
    }
    return storeOpened(folder, layout);
}

// The folder of the lobby's games, or of the player's own; none when there
// is none (`none` then says why), or the lobby is no lobby.
std::optional<std::string> folderOf(const std::optional<std::string>& lobby, Listing& none) {
    if (lobby) {
        if (!isFolder(*lobby + "/players")) {
            none = failed("cannot open the lobby " + *lobby + ": it holds no players' games");
            return std::nullopt;
        }
        return lobby;
    }
    auto folder = stateFolder();
    if (!folder || !isFolder(*folder)) {
        none = {.text = "No game has been kept yet.\n"};
        return std::nullopt;
    }
    return folder;
}

StoreLayout layoutOf(const std::optional<std::string>& lobby) {
    return lobby ? StoreLayout::Lobby : StoreLayout::Own;
}

Listing keptGames() {
    const auto folder = stateFolder();
    if (!folder || !isFolder(*folder)) {
        return {.text = "No game has been kept yet: wyrmdelve --keep plays one and keeps it in " +
                        shownSafely(folder.value_or("~/.local/state/wyrmdelve")) + ".\n"};
    }
    const auto store = storeToList(*folder, StoreLayout::Own);
    store->catchUp("");
    std::string text;
    std::size_t listed = 0;
    for (std::size_t from = 0;; from += kPage) {
        const std::vector<KeptGame> games =
            store->index().everyGameOf("", {.from = from, .count = kPage});
        for (const KeptGame& game : games) {
            text += padded(startedText(game.started), 18) + padded(heroOf(game), 17) +
                    padded(game.heroClass, 8) + rightAligned(std::to_string(game.level), 6) +
                    rightAligned(std::to_string(game.experience), 11) + "  " +
                    padded(stateName(game.state), 16) + shellWord(store->pathOf(game)) + "\n";
        }
        listed += games.size();
        if (games.size() < kPage) {
            break;
        }
    }
    if (listed == 0) {
        return {.text = "No game is kept in " + shownSafely(*folder) +
                        " yet: wyrmdelve --keep plays one and keeps it.\n"};
    }
    return {.text =
                "Started (UTC)     Hero             Class    Level Experience  State           "
                "File\n" +
                text +
                "Go on with the newest unfinished game by wyrmdelve --keep, or with any "
                "unfinished one by wyrmdelve --resume FILE.\n"};
}

Listing reindexed(const std::optional<std::string>& lobby) {
    Listing none;
    const auto folder = folderOf(lobby, none);
    if (!folder) {
        return none;
    }
    const StoreLayout layout = layoutOf(lobby);
    if (const auto owner = ownerOf(*folder);
        !onPostgresql(*folder, layout) && owner && *owner != ::geteuid()) {
        // The new index would be the keeper's, and the lobby's own user
        // could no longer write it.
        const passwd* user = ::getpwuid(*owner);
        const std::string name = user != nullptr ? user->pw_name : std::to_string(*owner);
        return failed("the index of " + *folder + " is its owner's, " + name +
                      ": make it again as " + name + " (sudo -u " + shellWord(name) +
                      " wyrmdelve --reindex " + shellWord(*folder) + ")");
    }
    const auto store = storeOpened(*folder, layout);
    const std::size_t games = store->rebuild();
    return {.text = "The index of " + shownSafely(store->folder()) + " was made again from its " +
                    std::to_string(games) + (games == 1 ? " recording" : " recordings") + ".\n"};
}

Listing hallOfHeroes(const std::optional<std::string>& lobby) {
    Listing none;
    const auto folder = folderOf(lobby, none);
    if (!folder) {
        return none;
    }
    const auto store = storeToList(*folder, layoutOf(lobby));
    store->catchUpAll();
    const std::vector<KeptGame> best = store->hall({.from = 0, .count = kHallPlaces});
    if (best.empty()) {
        return {.text = "No game has entered the hall of heroes yet.\n"};
    }
    std::string text =
        "The hall of heroes: the best games over, each replayed to its end before it entered.\n";
    std::size_t place = 0;
    for (const KeptGame& game : best) {
        text += rightAligned(std::to_string(++place), 3) + ". " + heroOf(game) + " the " +
                game.heroClass + ", level " + std::to_string(game.level) + ", " +
                std::to_string(game.experience) + " experience, " + std::to_string(game.keys) +
                " keys: " + stateName(game.state) + " (" +
                (game.player.empty() ? std::string() : game.player + ", ") +
                startedText(game.started) + ")\n     wyrmdelve --replay " +
                shellWord(store->pathOf(game)) + "\n";
    }
    return {.text = text};
}

}  // namespace

Listing listingFor(const PlayOptions& options) {
    try {
        if (options.hall) {
            return hallOfHeroes(options.hallOf);
        }
        if (options.reindex) {
            return reindexed(options.hallOf);
        }
        return keptGames();
    } catch (const StoreProblem& problem) {
        return failed(problem.what());
    }
}

std::string settingsNotes(const PlayOptions& options) {
    std::string notes;
    if (options.hallOf) {
        for (const std::string& setting : settingsPassedOver(*options.hallOf)) {
            notes += "wyrmdelve: passed over " + shownSafely(setting) + "\n";
        }
    }
    return notes;
}

}  // namespace wyrm
