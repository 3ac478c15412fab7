// Wyrmdelve: the program entry.
#include <cstdio>
#include <optional>

#include "game/command_line.hpp"
#include "game/session.hpp"
#include "platform/curses/curses_terminal.hpp"

int main(int argc, char** argv) {
    // The options are answered, and any recording prepared, before the
    // terminal is touched.
    wyrm::PlayOptions options;
    if (const auto status = wyrm::answerCommandLine(argc, argv, options)) {
        return *status;
    }
    std::optional<wyrm::Session> session;
    try {
        session.emplace(options);
    } catch (const wyrm::SessionProblem& problem) {
        std::fprintf(stderr, "wyrmdelve: %s\n", wyrm::shownSafely(problem.what()).c_str());
        return 1;
    }
    if (options.verify) {
        const wyrm::Verdict verdict = session->verify();
        std::fprintf(verdict.status == 0 ? stdout : stderr, "wyrmdelve: %s\n",
                     wyrm::shownSafely(verdict.line).c_str());
        return verdict.status;
    }
    std::optional<wyrm::CursesTerminal> terminal;
    try {
        terminal.emplace();
    } catch (const wyrm::TerminalUnavailable& problem) {
        session->abandon();
        std::fprintf(stderr, "wyrmdelve: %s\n", problem.what());
        return 1;
    }
    const wyrm::SessionEnd end = session->play(*terminal);
    if (end.leave) {
        // The farewell stays on the player's terminal after the program ends.
        terminal->closeLeaving(*end.leave);
    } else {
        terminal->close();
    }
    if (!end.problem.empty()) {
        std::fprintf(stderr, "wyrmdelve: %s\n", wyrm::shownSafely(end.problem).c_str());
    }
    return end.status;
}
