#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <string_view>
#include <vector>

namespace wyrm {

// The file status flags (as fcntl F_GETFL gives them) of standard input and
// output, in that order; -1 where they could not be read.
using StreamFlags = std::array<int, 2>;
[[nodiscard]] StreamFlags streamFlags();
// Sets them, leaving those of -1 alone. Safe in a signal handler.
void setStreamFlags(const StreamFlags& flags);

// Turns the signals a terminal program must answer into bytes on a pipe, so
// the key reader can wait for keys and signals together and answer them
// outside signal context. Every other signal that would end the program
// (crashes, Ctrl-\, SIGPIPE, SIGALRM, SIGUSR1, the real-time signals...)
// instead restores the terminal at once (async-signal-safe work only) and
// lets the program die by the same signal.
//
// A signal handler can only reach static storage, so the pipe and the crash
// restore live in this file's statics; there is one watch per program.
class SignalWatch {
  public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Readable when a watched signal has arrived.
    [[nodiscard]] int fd() const;
    // The signals that arrived since the last call, oldest first.
    [[nodiscard]] std::vector<int> take();

    // What a crash writes to the terminal, and the modes and stream flags it
    // puts back.
    static void armCrashRestore(std::string_view output, const termios& modes,
                                const StreamFlags& flags);
    static void disarmCrashRestore();

    // Stops the program as the suspend key would (the terminal must already
    // be given back); returns once it is continued.
    static void stopSelf();
};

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
