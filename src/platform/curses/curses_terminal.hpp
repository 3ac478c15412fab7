#pragma once

#include <memory>
#include <stdexcept>

#include "platform/player_terminal.hpp"

namespace wyrm {

// Thrown when the program is not running on a terminal it can drive: the
// message says why, in one line.
class TerminalUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown when standard input and output are a terminal, but of a type that
// cannot show the screen (TERM unset, unknown, or unable to place the
// cursor): lines of plain text can still be shown there.
class TerminalTypeUnusable : public TerminalUnavailable {
  public:
    using TerminalUnavailable::TerminalUnavailable;
};

// The real terminal, through ncursesw. Only this backend includes curses.
// Keys are read from standard input and decoded here; the signals of a
// terminal program (resize, suspend, Ctrl-C, hang-up, termination) are
// answered while waiting for a key or pausing.
class CursesTerminal final : public PlayerTerminal {
  public:
    // Checks that standard input and output are a terminal of a known type
    // before curses touches them; throws TerminalUnavailable otherwise, and
    // for any other failure to start (such as no pipe for the signals).
    CursesTerminal();
    ~CursesTerminal() override;
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;
    [[nodiscard]] std::vector<int> wakeHandles() const override;

    // Leaves full-screen mode and gives the terminal back as it was found.
    void close() override;
    // Closes, then leaves the frame on the terminal as plain text from the
    // top left corner of a cleared screen (whether or not the terminal had
    // a screen of its own for the game).
    void closeLeaving(const Frame& frame) override;

  private:
    void start();
    void giveBackAfterFailedStart();
    // Reads the next key; gives up at `until`, if there is one.
    std::optional<std::string> readKeyUntil(
        std::optional<std::chrono::steady_clock::time_point> until);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wyrm
