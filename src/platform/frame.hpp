#pragma once

#include <array>
#include <cstdint>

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
};

}  // namespace wyrm
