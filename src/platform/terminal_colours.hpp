#pragma once

#include <array>
#include <cstdint>

namespace wyrm {

// How a PC colour pair shows on a terminal: ANSI colour numbers and the
// attributes that go with them.
struct TerminalColour {
    short foreground = 7;
    short background = 0;
    bool bold = false;
    bool dim = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// PC colour numbers in ANSI order: PC 1 blue, 3 cyan, 4 red and 6 brown
// are ANSI 4, 6, 1 and 3.
inline constexpr std::array<short, 8> kAnsiForPc{0, 4, 2, 6, 1, 5, 3, 7};

// With 16 colours the bright PC colours are the terminal's own bright ones.
// With 8, a bright colour is its dark one drawn bold; dark grey (PC 8) is
// light grey drawn dim instead, because bold black stays black, so invisible
// on black, on the many terminals that show bold as a heavier font only.
// Where dim cannot go with colours (`dimShows` false: the Linux console,
// which shows bold as bright), dark grey is bold black.
[[nodiscard]] TerminalColour terminalColourFor(std::uint8_t foreground, std::uint8_t background,
                                               bool sixteenColours, bool dimShows = true);

}  // namespace wyrm
