#pragma once

#include <termios.h>

#include <string_view>
#include <vector>

#include "platform/posix/stream_flags.hpp"

namespace wyrm {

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

}  // namespace wyrm
