// Wyrmdelve: the program entry.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/curses/curses_terminal.hpp"
#include "platform/plain/plain_terminal.hpp"
#include "session/command_line.hpp"
#include "session/listings.hpp"
#include "session/session.hpp"

namespace {

// One line of the program's own, escaped like a bad argument: file names
// and the terminal's type come from outside and may hold escape sequences.
void say(std::FILE* stream, const std::string& line) {
    wyrm::writeText(stream, "wyrmdelve: " + wyrm::shownSafely(line) + "\n");
}

// The full screen where the terminal can show it. Plain text where asked
// for, or where standard input and output are a terminal whose type cannot
// show the screen (after a line that says so and how to get the screen).
// None, with the refusal said, where neither can be played.
std::unique_ptr<wyrm::PlayerTerminal> openBackend(const wyrm::PlayOptions& options) {
    if (!options.plain) {
        try {
            return std::make_unique<wyrm::CursesTerminal>();
        } catch (const wyrm::TerminalTypeUnusable& problem) {
            say(stderr, std::string(problem.what()) +
                            "; playing as plain text (set TERM to the terminal's real type, such "
                            "as xterm-256color, for the full screen)");
        } catch (const wyrm::TerminalUnavailable& problem) {
            say(stderr, problem.what());
            return nullptr;
        }
    }
    return std::make_unique<wyrm::PlainTerminal>(
        wyrm::PlainOptions{.brief = options.plainBrief,
                           .keysFirst = options.plainKeysFirst,
                           .width = options.plainWidth.value_or(0)});
}

}  // namespace

int main(int argc, char** argv) {
    // The options are answered, and any recording prepared, before the
    // terminal is touched.
    wyrm::PlayOptions options;
    if (const auto status = wyrm::answerCommandLine(argc, argv, options)) {
        return *status;
    }
    if (options.listGames || options.hall || options.reindex) {
        (void)wyrm::writeText(stderr, wyrm::settingsNotes(options));
        const wyrm::Listing listing = wyrm::listingFor(options);
        const bool written = wyrm::writeText(
            listing.stream == wyrm::OutputStream::Standard ? stdout : stderr, listing.text);
        return written || listing.status != 0 ? listing.status : 1;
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
    const std::unique_ptr<wyrm::PlayerTerminal> terminal = openBackend(options);
    if (!terminal) {
        session->abandon();
        return 1;
    }
    const wyrm::SessionEnd end = session->play(*terminal);
    // The farewell stays on the player's terminal after the program ends.
    if (end.leave) {
        terminal->closeLeaving(*end.leave);
    } else {
        terminal->close();
    }
    if (!end.note.empty()) {
        say(stderr, end.note);
    }
    if (!end.problem.empty()) {
        say(stderr, end.problem);
    }
    if (!end.notice.empty()) {
        say(stdout, end.notice);
    }
    return end.status;
}
