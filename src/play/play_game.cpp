/*
 * Turns the way a game stops, by a return or by an exception, into one outcome for the caller.
 */
#include "play/play_game.hpp"

#include "console/console.hpp"
#include "game/flow.hpp"

namespace wyrm {

GameOutcome playGame(Terminal& terminal, Dice& dice) {
    Console console(terminal);
    Game game{.console = console, .dice = dice};
    GameOutcome outcome;
    try {
        runGame(game);
    } catch (const GameEnded& ended) {
        outcome.over = ended.why();
    } catch (const InputClosed&) {
        outcome.status = 1;
    } catch (const EndRequested& request) {
        outcome.status = 128 + request.signal();
    }
    // Read after the handlers, so a game cut off midway still gives its last screen and hero.
    outcome.finalScreen = console.screen().frame();
    outcome.hero = game.player;
    return outcome;
}

}  // namespace wyrm
