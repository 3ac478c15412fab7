/*
 * Maps PC colour pairs to ANSI numbers, with bold or dim where eight colours must stand for
 * sixteen, and maps ANSI numbers back to RGB.
 */
#include "platform/terminal_colours.hpp"

namespace wyrm {

int directColourFor(short ansi) {
    // The PC and ANSI orders swap the same pairs both ways.
    const auto pc =
        static_cast<std::size_t>(kAnsiForPc[static_cast<std::size_t>(ansi & 7)] | (ansi & 8));
    return kPcRgb[pc];
}

TerminalColour terminalColourFor(std::uint8_t foreground, std::uint8_t background,
                                 bool sixteenColours, bool dimShows) {
    const short dark = kAnsiForPc[foreground & 7U];
    // Only the low three bits of the background count, so PC 12 there becomes plain ANSI 1.
    TerminalColour colour{.foreground = dark, .background = kAnsiForPc[background & 7U]};
    if (foreground < 8) {
        return colour;
    }
    if (sixteenColours) {
        colour.foreground = static_cast<short>(dark + 8);
    } else if (foreground == 8 && dimShows) {
        colour.foreground = kAnsiForPc[7];
        colour.dim = true;
    } else {
        colour.bold = true;
    }
    return colour;
}

}  // namespace wyrm
