/*
 * Fills a lobby's folder with copied recordings and builds the index rows that go with a long-used
 * store. putDownGames and hallOfHeroes place real files through copyOf, while archivedRows makes
 * rows alone. The rows are returned, not stored here, so the caller has to enter them.
 */
#include "kept_lobby.hpp"

#include "store/game_files.hpp"

namespace bench {

namespace fs = std::filesystem;

std::string copyOf(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    // Overwriting lets the same folder be filled again; a missing source throws.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
}

void putDownGames(const fs::path& dir, const fs::path& recordings, const std::string& player) {
    for (int n = 0; n < 10; ++n) {
        // A single digit n keeps the names equally long: n = 3 gives 20260103-120000.rec.
        copyOf(recordings / "town_walk.rec",
               dir / "players" / player / ("2026010" + std::to_string(n) + "-120000.rec"));
    }
}

std::vector<wyrm::KeptGame> hallOfHeroes(const fs::path& dir, const fs::path& recordings) {
    std::vector<wyrm::KeptGame> rows;
    for (int n = 0; n < 10; ++n) {
        const std::string player = "hero" + std::to_string(n);
        const std::string file = "players/" + player + "/20260301-120000.rec";
        copyOf(recordings / "mayor_ending.rec", dir / file);
        wyrm::KeptGame game;
        game.file = file;
        game.player = player;
        game.state = wyrm::GameState::MayorsEnding;
        // Far above the 4,999 that archivedRows reaches at most, so these ten lead by experience,
        // hero9 first.
        game.experience = 100000 + n;
        game.checked = true;
        game.verdict = "checked";
        // Taken from the copy, so it has to come after copyOf.
        game.stamp = wyrm::stampOf((dir / file).string());
        rows.push_back(game);
    }
    return rows;
}

std::vector<wyrm::KeptGame> archivedRows(std::size_t from, std::size_t to) {
    std::vector<wyrm::KeptGame> rows;
    // The sizes are unsigned: without the test, a `to` below `from` would wrap round to a huge
    // reservation.
    rows.reserve(to > from ? to - from : 0);
    for (std::size_t n = from; n < to; ++n) {
        wyrm::KeptGame game;
        game.player = "kept" + std::to_string(n % 1000);
        // Players repeat every 1,000 rows, so the suffix keeps files apart: rows 0 and 1000 both
        // belong to kept0 but end in -2 and -1002.
        game.file = "players/" + game.player + "/20250101-000000-" + std::to_string(n + 2) + ".rec";
        game.started = 1735689600 + static_cast<std::int64_t>(n % 86400);
        game.startedAgain = static_cast<int>(n + 2);
        game.state = n % 3 == 0 ? wyrm::GameState::HeroDied : wyrm::GameState::PutDown;
        game.hero = "Hero";
        game.heroClass = "Fighter";
        game.experience = static_cast<std::int64_t>(n % 5000);
        // Only the dead heroes' games count as checked: row 3 is, row 4, put down, is not.
        game.checked = game.state == wyrm::GameState::HeroDied;
        game.verdict = "checked";
        rows.push_back(game);
    }
    return rows;
}

}  // namespace bench
