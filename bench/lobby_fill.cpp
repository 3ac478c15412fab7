// A lobby's store filled for the players' bench over SSH: each named player
// with ten games of their own to replay, the ten games at the top of the hall
// of heroes, and rows alone up to GAMES games kept. The index is of the
// engine DIR/lobby.conf chooses (SQLite beside the recordings, or
// PostgreSQL), emptied first; the players' own games are entered as a login
// enters them, so the players' logins find nothing new.
//
// Usage: wyrmdelve_lobby_fill PATH/TO/tests/recordings DIR GAMES [PLAYER...]
// Prints how many games the store keeps: GAMES, or more where the players'
// own games and the hall's are more.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "kept_lobby.hpp"
#include "session/lobby_store.hpp"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PATH/TO/tests/recordings DIR GAMES [PLAYER...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path recordings = argv[1];
    const std::filesystem::path dir = argv[2];
    const auto games = static_cast<std::size_t>(std::atoll(argv[3]));
    const std::vector<std::string> players(argv + 4, argv + argc);
    try {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& player : players) {
            bench::putDownGames(dir, recordings, player);
        }
        std::vector<wyrm::KeptGame> rows = bench::hallOfHeroes(dir, recordings);
        const std::size_t own = rows.size() + 10 * players.size();
        for (wyrm::KeptGame& row : bench::archivedRows(own, games)) {
            rows.push_back(std::move(row));
        }
        auto store = wyrm::openLobbyStore(dir.string());
        store->index().replaceAll(rows);
        for (const std::string& player : players) {
            store->catchUp(player);
        }
        const std::size_t kept = rows.size() + 10 * players.size();
        std::printf("%zu\n", kept);
        std::fprintf(
            stderr, "wyrmdelve_lobby_fill: %zu games kept in %.1f s\n", kept,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "wyrmdelve_lobby_fill: %s\n", problem.what());
        return 1;
    }
    return 0;
}
