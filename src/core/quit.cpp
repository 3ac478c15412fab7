/*
 * Presents the farewell before throwing, so the text is on the screen when the stack unwinds.
 */
#include "core/game.hpp"

namespace wyrm {

void quitGame(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    console.setColor(15);
    console.printLine();
    console.printLine(" Thank You for playing Veltrane's Wyrmdelve Game!!!");
    console.present();
    throw GameEnded{};
}

}  // namespace wyrm
