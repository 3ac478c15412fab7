/*
 * Refreshes the described status before waiting, so the pause offers current values.
 */
#include "hero/standing_pause.hpp"

#include "hero/status_words.hpp"

namespace wyrm {

void pauseAfterChange(Game& game) {
    game.console.describeStatus(statusWords(game.player));
    game.console.waitForEnter();
}

}  // namespace wyrm
