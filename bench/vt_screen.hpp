#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame.hpp"

namespace bench {

// What a terminal of 25 rows by 80 columns shows after it has been sent a
// byte stream. It understands the sequences curses sends to an xterm-like
// terminal (cursor moves, erasing, scrolling, repeats, colours), which is
// enough to follow the game's screens from the bytes on the wire.
class VtScreen {
  public:
    static constexpr int kRows = wyrm::kRows;
    static constexpr int kColumns = wyrm::kColumns;
    static constexpr int kDefault = -1;  // the terminal's own colour

    struct Cell {
        char32_t ch = U' ';
        int fg = kDefault;  // ANSI colour number 0-255, or kDefault
        int bg = kDefault;
        bool reverse = false;  // shown with the colours swapped
        // A blank in reverse video: the full block the game draws that way.
        [[nodiscard]] bool filledBlock() const { return reverse && ch == U' '; }
    };

    VtScreen();

    void feed(std::string_view bytes);

    [[nodiscard]] const Cell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // The row as UTF-8 text, trailing blanks kept.
    [[nodiscard]] std::string rowText(int row) const;
    [[nodiscard]] bool contains(std::string_view text) const;
    [[nodiscard]] bool blank() const;
    // The screen in the game's own terms (code page 437, PC colours).
    [[nodiscard]] wyrm::Frame frame() const;

  private:
    void put(char32_t ch);
    void csi(char final);
    void escape(char final);
    void sgr();
    void lineFeed();
    void reverseLineFeed();
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void eraseCells(int row, int from, int to);
    [[nodiscard]] int param(std::size_t index, int fallback) const;

    enum class State { Ground, Escape, Charset, Csi, Osc, OscEscape };

    std::array<std::array<Cell, kColumns>, kRows> cells_{};
    int row_ = 0;
    int column_ = 0;
    bool pendingWrap_ = false;
    int top_ = 0;
    int bottom_ = kRows - 1;
    int fg_ = kDefault;
    int bg_ = kDefault;
    bool reverse_ = false;
    bool insert_ = false;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    char32_t last_ = U' ';

    State state_ = State::Ground;
    std::vector<int> params_;
    bool privateMode_ = false;
    char32_t utf8_ = 0;
    int utf8Left_ = 0;
};

// The PC colour an ANSI colour number stands for (the two orders differ in
// blue/red and cyan/brown); the terminal's own colours count as the PC's
// light grey on black.
[[nodiscard]] int pcColourFor(int ansi, bool foreground);
// The code page 437 character a Unicode character shows.
[[nodiscard]] std::uint8_t cp437For(char32_t ch);
// How many bytes UTF-8 needs for the character.
[[nodiscard]] std::size_t utf8Length(char32_t ch);

}  // namespace bench
