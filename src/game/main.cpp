// Wyrmdelve: the program entry.
#include <cstdio>
#include <exception>

#include "core/game.hpp"
#include "game/command_line.hpp"
#include "game/flow.hpp"
#include "platform/cp437.hpp"
#include "platform/curses_terminal.hpp"

int main(int argc, char** argv) {
    using namespace wyrm;
    // --help and --version answer before the terminal is touched.
    if (const auto status = answerCommandLine(argc, argv)) {
        return *status;
    }
    CursesTerminal terminal;
    Console console(terminal);
    Dice dice;
    Game game{.console = console, .dice = dice};
    int status = 0;
    try {
        runGame(game);
    } catch (const GameEnded&) {
        status = 0;
    } catch (const InputClosed&) {
        status = 1;
    }
    terminal.close();
    if (status == 0) {
        // The farewell stays on the player's terminal after the program ends.
        std::fputs(frameText(console.screen().frame()).c_str(), stdout);
    }
    return status;
}
