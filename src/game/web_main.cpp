// Wyrmdelve in a browser: the program entry of the web page. The same game
// as on the terminal, one game after another for as long as the page is open.
#include "game/play_game.hpp"
#include "platform/web/web_terminal.hpp"

int main() {
    wyrm::WebTerminal terminal;
    for (;;) {
        // Q, the hero's death or the mayor's ending: the farewell stays on
        // the page until the player asks for a new game.
        wyrm::Dice dice;
        (void)wyrm::playGame(terminal, dice);
        terminal.waitForNewGame();
    }
}
