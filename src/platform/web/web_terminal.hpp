#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/telling/plain_telling.hpp"
#include "platform/terminal.hpp"

namespace wyrm {

// The browser page as a terminal. The page (web/page.js) draws the cells on
// a canvas, queues the keys the player types and keeps the time; the game's
// blocking waits suspend the WebAssembly stack until the page answers, so the
// game runs unchanged on the browser's single thread. When the player opens
// a recording to watch, the page closes the game that is running: its waits
// throw InputClosed, as a terminal that went away does.
class WebTerminal : public Terminal {
  public:
    void present(const Frame& frame) override;
    // Also hands the screen's text to the page for screen readers, the lines
    // --plain tells: once per wait for the player, not once per animation
    // frame.
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    // A watched replay's look for the watcher's keys (space, +, -, Q); the
    // lines told of the replayed screens go to the screen readers as it plays.
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;

    // The game waits for the page (the farewell's offer of a new game): the
    // screen's text goes to the screen readers as at a wait for a key.
    void settle();

  private:
    // One cell as the page reads it: the Unicode character in the low 16
    // bits, the foreground in the next 4, the background in the 4 above.
    std::array<std::uint32_t, std::size_t{kRows} * std::size_t{kColumns}> cells_{};
    void speak(bool settled);

    Told told_;
    std::string text_;       // told since the page was last given the text
    bool keyTaken_ = false;  // the game has taken a key since it last showed the screen
};

}  // namespace wyrm
