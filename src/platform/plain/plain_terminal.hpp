#pragma once

#include <memory>

#include "platform/terminal.hpp"

namespace wyrm {

// The game told as plain text on standard output, for screen readers,
// braille lines, serial consoles, pipes and scripts: each time the game
// shows the screen, the rows that changed are written as lines (see
// plain_telling.hpp); nothing else is ever written, no escapes and no
// colours.
//
// Keys come from standard input: from a terminal one by one as they are
// typed, without Enter, a line the game asks for (the cursor shows) echoed
// as the game takes it (with the terminal's own echo and editing where the
// output is no terminal); from a pipe or a file each character is a key and
// a line end is Enter (see pipe_keys.hpp).
// Ctrl-L, and L wherever the game takes no typed line, tell the whole screen
// again (the L still goes to the game). Keys the game does not use, which
// never reach it (nor a recording): Ctrl-R tells the last lines told again,
// Ctrl-P steps back through earlier ones, one a press, and Ctrl-W tells
// where the hero is, with the hero's figures. The end of the input, or of the
// reader of the output, ends the game as a lost terminal does.
// How the player wants the game told (see TellingOptions).
struct PlainOptions {
    bool brief = false;      // --plain-brief
    bool keysFirst = false;  // --plain-keys-first
    int width = 0;           // --plain-width N
};

class PlainTerminal : public Terminal {
  public:
    explicit PlainTerminal(const PlainOptions& options = {});
    ~PlainTerminal() override;
    PlainTerminal(const PlainTerminal&) = delete;
    PlainTerminal& operator=(const PlainTerminal&) = delete;

    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;

    // Gives the terminal back as it was found.
    void close();
    // Tells what is left of the frame to tell, then closes.
    void closeLeaving(const Frame& frame);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wyrm
