/*
 * Blocks SIGTTOU for the object's lifetime, then restores the whole earlier mask, so nested holds
 * unwind correctly.
 */
#include "platform/posix/terminal_stops_held.hpp"

namespace wyrm {

TerminalStopsHeld::TerminalStopsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTTOU);
    sigprocmask(SIG_BLOCK, &stops, &previous_);
}

TerminalStopsHeld::~TerminalStopsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace wyrm
