#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace wyrm {

// How long a lone Escape byte waits for the rest of a cursor-key sequence
// before it counts as the Escape key itself. Terminals send a whole sequence
// in one write, so a short wait keeps Escape quick without splitting keys.
inline constexpr std::chrono::milliseconds kEscapeWait{50};

// What the first bytes of a terminal's input make.
struct DecodedKey {
    enum class Kind {
        Key,         // `text` is the key text of the first `length` bytes
        Ignored,     // the first `length` bytes are no key of the game
        Incomplete,  // the bytes so far begin a sequence: wait for more
    };
    Kind kind = Kind::Incomplete;
    std::size_t length = 0;
    std::string text;
};

// Decodes the key at the start of the bytes the terminal sent (xterm, tmux,
// screen and the Linux console sequences). `timedOut` tells that no byte has
// followed for kEscapeWait: an unfinished sequence is then settled (a lone
// Escape is the Escape key; a broken sequence is dropped, never turned into
// letters that could act as commands). Never returns Incomplete when
// `timedOut`, and never a length of 0 for non-empty bytes.
[[nodiscard]] DecodedKey decodeKey(std::string_view bytes, bool timedOut);

// Keeps the bytes read from a terminal and hands them out as key texts.
class KeyDecoder {
  public:
    // Takes bytes just read. `idle` is how long no byte had arrived before
    // them: bytes held that long are settled first, so an Escape typed well
    // before a space stays the Escape key even when the game read neither in
    // time (they would otherwise look like one Alt-space).
    void feed(std::string_view bytes, std::chrono::milliseconds idle = {});
    // The next key, if the bytes held make one. `idle` is the time since the
    // last byte arrived.
    [[nodiscard]] std::optional<std::string> next(std::chrono::milliseconds idle);
    // True when bytes are held that may still become a key: the reader
    // should wait at most kEscapeWait for more before asking again.
    [[nodiscard]] bool waiting() const { return start_ < bytes_.size(); }

  private:
    [[nodiscard]] std::optional<std::string> decodeHeld(bool timedOut);

    std::string bytes_;
    std::size_t start_ = 0;            // where the bytes not yet decoded begin
    std::deque<std::string> settled_;  // keys decoded ahead of their turn, in order
};

}  // namespace wyrm
