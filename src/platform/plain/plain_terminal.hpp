#pragma once

#include <memory>
#include <vector>

#include "platform/terminal.hpp"

namespace wyrm {

// The game told as plain text on standard output, for screen readers,
// braille lines, serial consoles, pipes and scripts: each time the game
// shows the screen, the rows that changed are written as lines (see
// plain_telling.hpp); nothing else is ever written, no escapes and no
// colours.
//
// Keys come from standard input: from a terminal one by one as they are
// typed, without Enter, except that a line the game asks for (the cursor
// shows) is typed with the terminal's own echo and editing; from a pipe or
// a file each character is a key and a line end is Enter (see pipe_keys.hpp).
// Ctrl-L, and L wherever the game takes no typed line, tell the whole screen
// again (the L still goes to the game). The end of the input, or of the
// reader of the output, ends the game as a lost terminal does.
class PlainTerminal : public Terminal {
  public:
    PlainTerminal();
    ~PlainTerminal() override;
    PlainTerminal(const PlainTerminal&) = delete;
    PlainTerminal& operator=(const PlainTerminal&) = delete;

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;
    [[nodiscard]] std::vector<int> wakeHandles() const override;

    // Gives the terminal back as it was found.
    void close();
    // Tells what is left of the frame to tell, then closes.
    void closeLeaving(const Frame& frame);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wyrm
