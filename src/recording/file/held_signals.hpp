#pragma once

#include <csignal>

namespace wyrm {

// A pipe whose reader has gone would end the game by SIGPIPE, and a file
// grown past the size limit by SIGXFSZ, terminal and all: the signals are
// held back while writing, and taken away again if the write raised them,
// so the failed write is reported like any other.
class WriteSignalsHeld {
  public:
    WriteSignalsHeld();
    ~WriteSignalsHeld();
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

  private:
    sigset_t mask_{};
    sigset_t before_{};
};

// Ctrl-C, a termination and a hang-up held back for the moment a new file
// exists under its temporary name, so that none of them ends the program
// (before anything answers them) with the file left behind. They come as
// soon as they are let go.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t mask_{};
};

}  // namespace wyrm
