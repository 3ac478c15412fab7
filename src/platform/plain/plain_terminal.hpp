#pragma once

#include <memory>

#include "platform/player_terminal.hpp"

namespace wyrm {

// The game told as plain text, for screen readers, braille lines, serial
// consoles, pipes and scripts: each shown frame becomes lines of the rows
// that changed (plain_telling.hpp), never an escape or a colour. On a
// terminal keys come as typed, without Enter, and a line the game asks for
// is echoed as the game takes it (with the terminal's own echo and editing
// where the output is no terminal); a pipe's keys are read as pipe_keys.hpp
// says. Ctrl-L, and L where no line is typed, tell the whole screen again
// (the L still goes to the game). Keys the game does not use, which never
// reach it (nor a recording): Ctrl-R tells the last lines told again, Ctrl-P
// steps back through earlier ones, one a press, and Ctrl-W tells where the
// hero is, with the hero's figures. The end of the input, or of the
// output's reader, ends the game as a lost terminal does.

// How the player wants the game told (see TellingOptions).
struct PlainOptions {
    bool brief = false;      // --plain-brief
    bool keysFirst = false;  // --plain-keys-first
    int width = 0;           // --plain-width N
};

class PlainTerminal final : public PlayerTerminal {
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
    void close() override;
    // Tells what is left of the frame to tell, then closes.
    void closeLeaving(const Frame& frame) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wyrm
