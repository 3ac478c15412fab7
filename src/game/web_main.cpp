// Wyrmdelve in a browser: the program entry of the web page. The same game
// as on the terminal, one game after another for as long as the page is open.
#include "game/flow.hpp"
#include "platform/web/web_terminal.hpp"
#include "state/game.hpp"

namespace {

// Plays one game, from the title to the farewell, which stays on the page.
void playOneGame(wyrm::WebTerminal& terminal) {
    using namespace wyrm;
    Console console(terminal);
    Dice dice;
    Game game{.console = console, .dice = dice};
    try {
        runGame(game);
    } catch (const GameEnded&) {
        // Q, the hero's death or the mayor's ending: the farewell is showing.
    }
}

}  // namespace

int main() {
    wyrm::WebTerminal terminal;
    for (;;) {
        playOneGame(terminal);
        terminal.waitForNewGame();
    }
}
