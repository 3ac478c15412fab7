/*
 * Prints the mayor's answer, chosen by the hero's experience, and the notice screen, both straight
 * to the console with a pause for a key.
 */
#include "world/mayor.hpp"

#include "world/town_table.hpp"

namespace wyrm {

LocationId mayorTalk(Game& game) {
    Console& console = game.console;
    console.setColor(9);
    console.printLine();
    console.printLine(kMayorGreeting);
    if (game.player.experience > 1999) {
        for (const std::string_view paragraph : kMayorEnding) {
            console.printLine(paragraph);
        }
        console.setColor(14);
        console.printLine();
        console.printLine(" Press [SPACE].");
        console.waitForSpace();
        // Control must not come back from here, or the refusal would print below the ending.
        quitGame(GameOver::MayorsEnding);
    }
    console.printLine(kMayorRefusal);
    console.waitForEnter();
    return LocationId::NorthSquare;
}

void constructionNotice(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    console.setColor(13);
    console.printLine(kConstructionNotice);
    console.waitForEnter();
}

}  // namespace wyrm
