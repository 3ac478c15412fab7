/*
 * Clears the screen, writes the thanks and presents them without waiting for a key.
 */
#include "game/farewell.hpp"

namespace wyrm {

void showFarewell(Console& console) {
    console.clearScreen();
    console.setColor(15);
    console.printLine();
    console.printLine(" Thank You for playing Veltrane's Wyrmdelve Game!!!");
    console.present();
}

}  // namespace wyrm
