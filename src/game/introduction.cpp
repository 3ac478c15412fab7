/*
 * Paints the story screen from top to bottom between two separators, then holds it until the
 * player presses Enter.
 */
#include "game/introduction.hpp"

#include <string_view>

#include "state/separator.hpp"

namespace wyrm {

namespace {

// Each paragraph is one printed line, padded so the 80-column wrap falls
// between words.
constexpr std::string_view kArrival =
    "       You come upon a strange town known as Dizez Izav, whose folk are all     "
    " dressed in medieval garb. Walking up to the town's gate, you see nobody at all "
    " on this side of its great stone wall.";
// Both literals are exactly 80 characters, so the text fills two whole rows. An edit to the first
// must keep that length, or the second no longer starts at the left edge.
constexpr std::string_view kTheWoods =
    " The locals greatly fear the Dadireda Woods that surround the town, and they    "
    " never stray outside their protecting walls unless they wish to face sure death.";
constexpr std::string_view kShutIn =
    " You walk under the gateway. The guard on top of it calls down to welcome you to"
    " Dizez Izav, then swings the gate shut behind you with a heavy thud. Like it or "
    " not, you are now a permanent resident of the town.";

}  // namespace

void showIntroduction(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    console.setColor(2);
    console.locate(1, 20);
    console.printLine(" Welcome to Veltrane's Wyrmdelve Game ");
    console.setColor(10);
    console.locate(2, 28);
    console.printLine("A tale of the walled town");
    console.setColor(5);
    console.printLine(kTownSeparator);
    console.setColor(9);
    console.printLine();
    console.printLine(kArrival);
    console.printLine();
    console.printLine(kTheWoods);
    console.printLine(kShutIn);
    console.printLine();
    console.setColor(5);
    console.printLine(kTownSeparator);
    // startUp clears the screen as soon as this returns, so the wait is what gives the player time
    // to read.
    console.waitForEnter();
}

}  // namespace wyrm
