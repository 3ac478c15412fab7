#pragma once

#include "platform/posix/stream_flags.hpp"

namespace wyrm {

// Some parents leave the terminal non-blocking. The game's reads and writes
// expect it to block (curses retries a write that Ctrl-S holds back in a
// busy loop, at full speed until Ctrl-Q), so standard input and output
// block while the game has them, and their flags are given back as they
// were found whenever the game lets go of them.
class BlockingStreams {
  public:
    BlockingStreams() = default;
    BlockingStreams(const BlockingStreams&) = delete;
    BlockingStreams& operator=(const BlockingStreams&) = delete;
    ~BlockingStreams() { giveBack(); }

    // Keeps the flags the streams have now, to give back, and makes them block.
    void take();
    // Makes them block again and keeps the flags first found: for a return
    // after someone else (a stop and the shell) may have changed them.
    void takeAgain();
    // Puts back the flags found, if the streams are taken.
    void giveBack();
    [[nodiscard]] const StreamFlags& found() const { return found_; }

  private:
    StreamFlags found_{-1, -1};
    bool taken_ = false;
};

}  // namespace wyrm
