// Wyrmdelve: the program entry.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/curses/curses_terminal.hpp"
#include "session/command_line.hpp"
#include "session/session.hpp"

namespace {

// One line of the program's own, escaped like a bad argument: file names
// and the terminal's type come from outside and may hold escape sequences.
void say(std::FILE* stream, const std::string& line) {
    wyrm::writeText(stream, "wyrmdelve: " + wyrm::shownSafely(line) + "\n");
}

}  // namespace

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
        say(stderr, problem.what());
        return 1;
    }
    if (options.verify) {
        const wyrm::Verdict verdict = session->verify();
        say(verdict.status == 0 ? stdout : stderr, verdict.line);
        return verdict.status;
    }
    std::optional<wyrm::CursesTerminal> terminal;
    try {
        terminal.emplace();
    } catch (const wyrm::TerminalUnavailable& problem) {
        session->abandon();
        say(stderr, problem.what());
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
        say(stderr, end.problem);
    }
    if (!end.notice.empty()) {
        say(stdout, end.notice);
    }
    return end.status;
}
