/*
 * Opens a fight message with its colour, which the following rows keep, and builds rows around the
 * current opponent's name.
 */
#include "combat/messages.hpp"

namespace wyrm {

void beginMessage(Console& console, int color) {
    console.setColor(color);
    console.printLine();
}

void sayAboutMonster(Game& game, std::string_view before, std::string_view after) {
    Console& console = game.console;
    console.printInline(before);
    console.printInline(game.monster.name);
    console.printLine(after);
}

}  // namespace wyrm
