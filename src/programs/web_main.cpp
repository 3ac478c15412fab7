// Wyrmdelve in a browser: the program entry of the web page. The same game
// as on the terminal, one game after another for as long as the page is open.
#include "web_session/page_games.hpp"

int main() {
    wyrm::WebTerminal terminal;
    wyrm::playPageGames(terminal);
}
