#pragma once

#include <deque>
#include <string>
#include <string_view>

// Keys read from a pipe or a file rather than typed on a terminal.
namespace wyrm {

// Each character is a key and a line end is Enter: "\n", "\r" and "\r\n"
// alike, so a file written on any system plays the same. Backspace (0x08 or
// 0x7f) is Backspace and Escape is Escape; a NUL byte and the bytes of
// characters beyond ASCII are no keys of the game.
class PipeKeys {
  public:
    // Takes bytes just read; the keys they make wait in order.
    void feed(std::string_view bytes);
    [[nodiscard]] bool empty() const { return keys_.empty(); }
    // The oldest key waiting; call only when there is one.
    [[nodiscard]] std::string take();

  private:
    std::deque<std::string> keys_;
    bool afterReturn_ = false;  // the last byte was "\r": a "\n" now is the same line end
};

}  // namespace wyrm
