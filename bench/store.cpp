// The store of games: what a lobby key costs in processor time with 10,
// 1,000 and 100,000 games kept (the rows entered into the index directly,
// beside a few real recordings: the player's own, the games being played,
// the top of the hall of heroes), and how long the index takes to be made
// again from 1,000 recordings. Given a PostgreSQL server, the same keys with
// the lobby's index there: one host alone, and two hosts (two lobbies, each
// a process of its own) pressing keys at the same time.
//
// Usage: wyrmdelve_store_bench PATH/TO/tests/recordings [POSTGRESQL-CONNECTION]
// Prints rows of a Markdown table (figure, measured, goal, -, verdict).
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kept_lobby.hpp"
#include "platform/terminal.hpp"
#include "recording/file/recording_file.hpp"
#include "session/lobby_store.hpp"
#include "session/session.hpp"
#include "store/game_files.hpp"
#include "store/game_store.hpp"
#include "store/sqlite_index.hpp"

namespace {

namespace fs = std::filesystem;

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The player at the lobby: each key in turn, the processor time of the
// lobby's answer to each taken from one key to the next.
class LobbyKeys : public wyrm::Terminal {
  public:
    explicit LobbyKeys(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    void present(const wyrm::Frame& /*frame*/) override {}
    std::string readKey() override {
        const double now = cpuSeconds();
        const auto wallNow = std::chrono::steady_clock::now();
        if (next_ > warmUp_) {
            spent_ += now - last_;
            waited_ += std::chrono::duration<double>(wallNow - wallLast_).count();
            ++timed_;
        }
        last_ = now;
        wallLast_ = wallNow;
        if (next_ == keys_.size()) {
            throw wyrm::InputClosed("the bench is done");
        }
        return keys_[next_++];
    }
    void pause(std::chrono::milliseconds /*duration*/) override {}

    [[nodiscard]] double perKey() const { return timed_ == 0 ? 0 : spent_ / timed_; }
    // The time of the lobby's answer to a key as the player waits for it,
    // the store's server's share counted.
    [[nodiscard]] double wallPerKey() const { return timed_ == 0 ? 0 : waited_ / timed_; }
    [[nodiscard]] int timed() const { return timed_; }

  private:
    std::vector<std::string> keys_;
    std::size_t next_ = 0;
    std::size_t warmUp_ = 6;  // the first round of the keys, once the lobby is open
    double last_ = 0;
    double spent_ = 0;
    double waited_ = 0;
    std::chrono::steady_clock::time_point wallLast_;
    int timed_ = 0;
};

// A lobby of `games` games: ann's ten real ones, three real games being
// played, ten real ones at the top of the hall, the rest rows alone.
struct LobbyCosts {
    double login = 0;  // processor seconds to open the lobby
    double key = 0;    // processor seconds a key
    double wait = 0;   // seconds a key, as the player waits
};

// The player's keys at the lobby: Watch, Replay and the hall of heroes,
// each opened and left, again and again.
LobbyCosts pressKeys(const fs::path& dir, const std::string& who) {
    std::vector<std::string> keys;
    for (int round = 0; round < 50; ++round) {
        for (const char* key : {"w", "x", "r", "x", "h", "x"}) {
            keys.emplace_back(key);
        }
    }
    LobbyKeys player(keys);
    wyrm::PlayOptions options;
    options.lobbyDir = dir.string();
    options.player = who;
    LobbyCosts costs;
    {
        const double start = cpuSeconds();
        wyrm::Session lobby(options);
        costs.login = cpuSeconds() - start;
        (void)lobby.play(player);
    }
    costs.key = player.timed() > 0 ? player.perKey() : -1;
    costs.wait = player.timed() > 0 ? player.wallPerKey() : -1;
    return costs;
}

// Each lobby in a process of its own, as on hosts of their own, all
// pressing keys at once; the costs of each.
std::vector<LobbyCosts> pressKeysAtOnce(const fs::path& dir, int hosts) {
    std::vector<std::pair<pid_t, int>> lobbies;
    for (int host = 0; host < hosts; ++host) {
        int pipes[2];
        if (::pipe(pipes) != 0) {
            return {};
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipes[0]);
            const LobbyCosts costs = pressKeys(dir, host == 0 ? "ann" : "bea");
            (void)!::write(pipes[1], &costs, sizeof costs);
            ::_exit(0);
        }
        ::close(pipes[1]);
        lobbies.emplace_back(pid, pipes[0]);
    }
    std::vector<LobbyCosts> costs;
    for (const auto& [pid, from] : lobbies) {
        LobbyCosts one{.login = -1, .key = -1, .wait = -1};
        (void)!::read(from, &one, sizeof one);
        ::close(from);
        ::waitpid(pid, nullptr, 0);
        costs.push_back(one);
    }
    return costs;
}

// Opens the lobby's store, of the engine its lobby.conf chooses.
LobbyCosts lobbyKey(const fs::path& recordings, std::size_t games,
                    const std::optional<std::string>& postgresql = std::nullopt, int hosts = 1) {
    const fs::path dir =
        fs::temp_directory_path() / ("wyrmdelve-bench-lobby-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (postgresql) {
        std::ofstream(dir / "lobby.conf") << "store-postgresql = " << *postgresql << "\n";
    }
    const std::string putDown = (recordings / "town_walk.rec").string();
    bench::putDownGames(dir, recordings, "ann");
    std::vector<std::unique_ptr<wyrm::RecordingFile>> playing;
    std::vector<wyrm::KeptGame> rows;
    for (int n = 0; n < 3; ++n) {
        const std::string player = "busy" + std::to_string(n);
        const std::string file = "players/" + player + "/20260201-120000.rec";
        bench::copyOf(putDown, dir / file);
        playing.push_back(
            wyrm::RecordingFile::toContinue((dir / file).string(), [] { return false; }));
        wyrm::KeptGame game;
        game.file = file;
        game.player = player;
        game.started = 1769947200;
        game.state = wyrm::GameState::Playing;
        rows.push_back(game);
    }
    std::ranges::move(bench::hallOfHeroes(dir, recordings), std::back_inserter(rows));
    std::ranges::move(bench::archivedRows(rows.size() + 10, games), std::back_inserter(rows));
    {
        auto store = wyrm::openLobbyStore(dir.string());
        store->index().replaceAll(rows);
    }
    LobbyCosts costs;
    if (hosts == 1) {
        costs = pressKeys(dir, "ann");
    } else {
        // The slowest host's.
        for (const LobbyCosts& host : pressKeysAtOnce(dir, hosts)) {
            costs.login = std::max(costs.login, host.login);
            costs.key = std::max(costs.key, host.key);
            costs.wait = std::max(costs.wait, host.wait);
        }
    }
    playing.clear();
    fs::remove_all(dir);
    return costs;
}

// Seconds to make the index again from 1,000 recordings of 100 players.
double rebuild(const fs::path& recordings) {
    const fs::path dir =
        fs::temp_directory_path() / ("wyrmdelve-bench-rebuild-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const char* kinds[] = {"town_walk.rec", "death.rec", "won_fight.rec",
                           "temple_refused_donation.rec"};
    for (int n = 0; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "2026010%d-12%02d00.rec", n / 100 % 10, n % 100);
        std::string player = "p";
        player += std::to_string(n % 100);
        bench::copyOf(recordings / kinds[n % 4], dir / "players" / player / name);
    }
    const auto start = std::chrono::steady_clock::now();
    auto store = wyrm::GameStore::open(dir.string(), wyrm::StoreLayout::Lobby);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t entered = store->index().countOf("p0");
    store.reset();
    fs::remove_all(dir);
    return entered == 10 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wyrmdelve_store_bench PATH/TO/tests/recordings\n");
        return 2;
    }
    const fs::path recordings = argv[1];
    char text[200];
    std::vector<double> costs;
    std::vector<double> logins;
    for (const std::size_t games : {10UL, 1000UL, 100000UL}) {
        const LobbyCosts measured = lobbyKey(recordings, games);
        costs.push_back(measured.key * 1e3);
        logins.push_back(measured.login * 1e3);
    }
    std::snprintf(text, sizeof text,
                  "%.3f ms with 10 games, %.3f ms with 1,000, %.3f ms with 100,000", costs[0],
                  costs[1], costs[2]);
    const bool flat = costs[2] < 1.0 && costs[2] < 3 * costs[0] + 0.1;
    std::printf(
        "| lobby: processor time a key (W, R, H and back) | %s | flat, under 1 ms | | %s |\n", text,
        flat ? "met" : "NOT MET");
    std::snprintf(text, sizeof text,
                  "%.3f ms with 10 games, %.3f ms with 1,000, %.3f ms with 100,000", logins[0],
                  logins[1], logins[2]);
    std::printf(
        "| lobby: processor time of a login (the index opened, the player's games "
        "looked at) | %s |  | | no goal |\n",
        text);
    if (argc > 2) {
        // The same keys with the index on PostgreSQL: the time a player
        // waits, the server's share counted, beside SQLite's.
        const LobbyCosts sqlite = lobbyKey(recordings, 1000);
        const LobbyCosts oneHost = lobbyKey(recordings, 1000, argv[2]);
        const LobbyCosts twoHosts = lobbyKey(recordings, 1000, argv[2], 2);
        std::snprintf(text, sizeof text,
                      "SQLite, one host: %.3f ms (%.3f ms CPU); PostgreSQL, one host: %.3f ms "
                      "(%.3f ms CPU); PostgreSQL, two hosts at once: %.3f ms (%.3f ms CPU)",
                      sqlite.wait * 1e3, sqlite.key * 1e3, oneHost.wait * 1e3, oneHost.key * 1e3,
                      twoHosts.wait * 1e3, twoHosts.key * 1e3);
        std::printf(
            "| lobby: a key (W, R, H and back) with 1,000 games, as the player waits | %s | "
            "under 1 ms | | %s |\n",
            text, twoHosts.wait >= 0 && twoHosts.wait < 1e-3 ? "met" : "NOT MET");
    }
    const double seconds = rebuild(recordings);
    std::snprintf(text, sizeof text, "%.3f s (%.2f ms a game)", seconds, seconds);
    std::printf("| store: the index made again from 1,000 recordings | %s |  | | %s |\n", text,
                seconds >= 0 ? "no goal" : "FAILED: the games were not all entered");
    return 0;
}
