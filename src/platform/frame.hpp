#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace wyrm {

// The text screen as the player's display shows it: 25 rows of 80 cells.
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One character cell: a code page 437 character with its PC colours
// (foreground 0-15, background 0-7).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using CellGrid = std::array<std::array<Cell, kColumns>, kRows>;

// Everything a backend needs to show the screen: the cells, and where the
// cursor stands (1-based; column 81 means "pending" and shows on column 80).
struct Frame {
    CellGrid cells{};
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;
    // For a backend that tells the screen in words instead of drawing it:
    // what the picture drawn in block characters shows (empty where there is
    // none, or nobody described it), and how many times the screen has been
    // cleared and rows 1-24 scrolled, so that such a backend can tell a new
    // screen from new lines on the old one. None of them shows on a screen.
    std::string picture;
    std::uint64_t clears = 0;
    std::uint64_t scrolls = 0;
};

}  // namespace wyrm
