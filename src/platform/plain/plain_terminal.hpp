#pragma once

#include <memory>
#include <vector>

#include "platform/player_terminal.hpp"

namespace wyrm {

// The game told as plain text, for screen readers, braille lines, serial
// consoles, pipes and scripts: each shown frame becomes lines of the rows
// that changed (plain_telling.hpp), never an escape or a colour. On a
// terminal keys come as typed, without Enter, but a line the game asks for
// is typed with the terminal's own echo and editing; a pipe's keys are read
// as pipe_keys.hpp says. Ctrl-L, and L where no line is typed, tell the
// whole screen again (the L still goes to the game). The end of the input,
// or of the output's reader, ends the game as a lost terminal does.
class PlainTerminal final : public PlayerTerminal {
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
    void close() override;
    // Tells what is left of the frame to tell, then closes.
    void closeLeaving(const Frame& frame) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wyrm
