#pragma once

#include <signal.h>

namespace wyrm {

// Holds SIGTTOU back while it lives, so the terminal can be given back on
// the way to stopping even when the shell has taken it already: a wrapper
// that did not exec the game (`sh -c 'wyrmdelve; true'`) stops at Ctrl-Z
// before the game does, and changing the terminal's modes from the
// background would otherwise stop the game there, with nobody left to
// continue it after `fg`.
class TerminalStopsHeld {
  public:
    TerminalStopsHeld();
    ~TerminalStopsHeld();
    TerminalStopsHeld(const TerminalStopsHeld&) = delete;
    TerminalStopsHeld& operator=(const TerminalStopsHeld&) = delete;

  private:
    sigset_t previous_{};
};

}  // namespace wyrm
