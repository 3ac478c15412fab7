#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/frame.hpp"

namespace wyrm {

// Thrown by a terminal when no more keys can ever arrive: the player's
// terminal went away, or a test script ran out of keys.
class InputClosed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown by a terminal when the player presses Ctrl-C: the game ends as if
// the player had quit, farewell included.
class Interrupted : public std::exception {
  public:
    [[nodiscard]] const char* what() const noexcept override { return "interrupted"; }
};

// Thrown by a terminal when the system tells the program to end (a
// termination request or a hang-up); the program ends with 128 + signal.
class EndRequested : public std::exception {
  public:
    explicit EndRequested(int signal) : signal_(signal) {}
    [[nodiscard]] int signal() const { return signal_; }
    [[nodiscard]] const char* what() const noexcept override { return "asked to end"; }

  private:
    int signal_;
};

// Key texts: one character for a key that produces one (Enter is "\r",
// Escape "\x1b", Backspace "\b"), or "\0" plus the PC scan code for a key
// that produces none, so that such a key never equals a command letter.
namespace key {
inline const std::string kEnter = "\r";
inline const std::string kEscape = "\x1b";
inline const std::string kBackspace = "\b";
inline std::string scan(unsigned char code) {
    return std::string{'\0', static_cast<char>(code)};
}
}  // namespace key

// A platform backend: it shows frames and delivers keys. It knows nothing
// of how the frames were composed.
class Terminal {
  public:
    virtual ~Terminal() = default;

    // Shows the frame. Backends send only what changed since the last call.
    virtual void present(const Frame& frame) = 0;

    // Waits (blocking, without using the CPU) for the next key and returns
    // its key text. Keys typed earlier are returned first, in order.
    // Throws InputClosed when no key can arrive any more, Interrupted and
    // EndRequested as described there.
    virtual std::string readKey() = 0;

    // Lets time pass for an animation frame. Keys typed meanwhile stay queued.
    virtual void pause(std::chrono::milliseconds duration) = 0;

    // Like readKey, but gives up after `limit` (a replay watches for the
    // player's keys between its own); a limit of zero looks at what has
    // come (keys and signals) without waiting. A backend with no player
    // behind it lets the time pass and gives no key.
    virtual std::optional<std::string> readKeyWithin(std::chrono::milliseconds limit) {
        pause(limit);
        return std::nullopt;
    }

    // Descriptors that become readable when a key or a signal may have come,
    // for a replay that sleeps on something else meanwhile (a recording still
    // being written) and must still hear its watcher at once. None for a
    // backend without them: such a replay looks for keys every so often.
    [[nodiscard]] virtual std::vector<int> wakeHandles() const { return {}; }
};

}  // namespace wyrm
