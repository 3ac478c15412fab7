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

// What a span the game draws is to the player, for a backend that tells the
// screen in words: a glance tells a sighted player whose hit points a number
// is, or which line lists the keys; a listener is told it.
enum class Role : std::uint8_t {
    Text,              // prose, and anything else
    Prompt,            // what the game asks the player
    Title,             // the title of the place or the screen
    Keys,              // the legend of the keys that work here
    Item,              // one item of a second column, told on its own line
    Notice,            // something that happened here, told even when brief
    HeroName,          // the hero's name
    HeroHitPoints,     // a label and the hero's hit points
    HeroMagicPoints,   // a label and the hero's magic points
    HeroGold,          // a label and the hero's gold
    MonsterName,       // the monster's name
    MonsterHitPoints,  // a label and the monster's hit points
    Status,            // not the game's: a replay's state, told when it changes
};

using RoleGrid = std::array<std::array<Role, kColumns>, kRows>;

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
    // For the same backends: the role of each cell (Text where nobody set
    // one); which place the screen shows (empty for a screen that is no
    // place), so that a place drawn again is told from what changed; what
    // the keys of its legend do, in words ("N north, S south"); its ways on
    // ("north, south"); and where the hero stands ("Ann: 12 hit points,
    // 0 magic points, 30 gold"). None of them shows on a screen, nor is part
    // of a recording's checksum.
    // The keys' words are the latest said (the keys here), and those of the
    // legend on each row, which stay with it.
    RoleGrid roles{};
    std::string place;
    std::string keyWords;
    std::array<std::string, kRows> rowKeyWords{};
    std::string exits;
    std::string status;
};

}  // namespace wyrm
