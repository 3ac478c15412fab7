#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/terminal.hpp"

namespace wyrm {

// A terminal for tests: keys come from a script, frames are kept for
// inspection. When the game waits for a key and the script is empty, the
// run ends with InputClosed, so a test never hangs.
class ScriptedTerminal : public Terminal {
  public:
    void present(const Frame& frame) override;
    std::string readKey() override;
    void pause(std::chrono::milliseconds duration) override;
    // A queued key at once; with none, the time passes and no key comes.
    std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) override;

    // Queues each key text in order.
    void pushKeys(std::initializer_list<std::string> keys);
    // Queues each character of the text as one key; '\n' stands for Enter.
    void type(std::string_view text);

    [[nodiscard]] std::size_t keysLeft() const { return keys_.size(); }
    [[nodiscard]] const Frame& lastPresented() const { return lastPresented_; }
    [[nodiscard]] std::chrono::milliseconds pausedFor() const { return pausedFor_; }

  private:
    std::deque<std::string> keys_;
    Frame lastPresented_{};
    std::chrono::milliseconds pausedFor_{0};
};

}  // namespace wyrm
