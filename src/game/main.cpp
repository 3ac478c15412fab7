// Wyrmdelve: the program entry.
#include <cstdio>
#include <exception>
#include <optional>

#include "game/command_line.hpp"
#include "game/flow.hpp"
#include "platform/curses/curses_terminal.hpp"
#include "state/game.hpp"

namespace {

// Plays one game on the terminal; returns the exit status.
int play(wyrm::CursesTerminal& terminal) {
    using namespace wyrm;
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
    } catch (const EndRequested& request) {
        status = 128 + request.signal();
    }
    if (status == 0) {
        // The farewell stays on the player's terminal after the program ends.
        terminal.closeLeaving(console.screen().frame());
    } else {
        terminal.close();
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // --help and --version answer before the terminal is touched.
    if (const auto status = wyrm::answerCommandLine(argc, argv)) {
        return *status;
    }
    std::optional<wyrm::CursesTerminal> terminal;
    try {
        terminal.emplace();
    } catch (const wyrm::TerminalUnavailable& problem) {
        std::fprintf(stderr, "wyrmdelve: %s\n", problem.what());
        return 1;
    }
    return play(*terminal);
}
