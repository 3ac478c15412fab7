#pragma once

#include <array>
#include <cstdint>

namespace wyrm {

// How a PC colour pair shows on a terminal: ANSI colour numbers and the
// attributes that go with them.
struct TerminalColor {
    short foreground = 7;
    short background = 0;
    bool bold = false;
    bool dim = false;
    friend bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

// PC colour numbers in ANSI order: PC 1 blue, 3 cyan, 4 red and 6 brown
// are ANSI 4, 6, 1 and 3.
inline constexpr std::array<short, 8> kAnsiForPc{0, 4, 2, 6, 1, 5, 3, 7};

// The PC palette's own colours as 0xRRGGBB, the exact CGA ones, by PC
// colour number.
inline constexpr std::array<int, 16> kPcRgb{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// What a direct-colour terminal (one whose colour numbers are RGB values) is
// sent for one of the sixteen ANSI colours of terminalColorFor: the RGB of
// the PC colour it stands for, rather than the number itself, which there
// would mean a dark blue of that many steps.
[[nodiscard]] int directColorFor(short ansi);

// With 16 colours the bright PC colours are the terminal's own bright ones.
// With 8, a bright colour is its dark one drawn bold; dark grey (PC 8) is
// light grey drawn dim instead, because bold black stays black, so invisible
// on black, on the many terminals that show bold as a heavier font only.
// Where dim cannot go with colours (`dimShows` false: the Linux console,
// which shows bold as bright), dark grey is bold black.
[[nodiscard]] TerminalColor terminalColorFor(std::uint8_t foreground, std::uint8_t background,
                                             bool sixteenColors, bool dimShows = true);

}  // namespace wyrm
