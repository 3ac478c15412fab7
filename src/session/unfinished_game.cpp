#include "session/unfinished_game.hpp"

#include "session/kept_row.hpp"
#include "session/session_modes.hpp"

namespace wyrm {

UnfinishedGame newestUnfinished(const std::shared_ptr<GameStore>& store, const std::string& player,
                                bool stopAtPlayed, const std::string& program) {
    UnfinishedGame found;
    GameIndex& index = store->index();
    // One row at a time: the list changes as refused games are put right.
    for (std::size_t passed = 0;;) {
        const std::vector<KeptGame> next = index.unfinishedOf(player, {.from = passed, .count = 1});
        if (next.empty()) {
            return found;
        }
        const KeptGame& game = next.front();
        if (!index.beingPlayed(game.file)) {
            auto kept = std::make_shared<KeptRow>(store, game);
            try {
                found.mode = resumedGame(kept->path(), kept, program);
                found.kept = std::move(kept);
                return found;
            } catch (const SessionProblem&) {
                const KeptGame seen = store->fromRecording(game.file, player);
                index.put(seen);
                if (!unfinished(seen.state)) {
                    continue;  // gone from the list
                }
                // Put down still, or taken by another session meanwhile: the next one.
            }
        } else if (stopAtPlayed) {
            found.elsewhere = game;
            return found;
        }
        ++passed;
    }
}

}  // namespace wyrm
