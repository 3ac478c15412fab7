/*
 * Translates PC colour pairs into ANSI numbers and attributes, and ANSI numbers back into palette
 * RGB, both through one table.
 */
#include "platform/terminal_colors.hpp"

namespace wyrm {

int directColorFor(short ansi) {
    // The PC and ANSI orders swap the same pairs both ways.
    const auto pc =
        static_cast<std::size_t>(kAnsiForPc[static_cast<std::size_t>(ansi & 7)] | (ansi & 8));
    // ANSI 12 splits into 4 and the bright bit 8; the table turns 4 into 1, giving PC 9, 0x5555FF.
    return kPcRgb[pc];
}

TerminalColor terminalColorFor(std::uint8_t foreground, std::uint8_t background, bool sixteenColors,
                               bool dimShows) {
    const short dark = kAnsiForPc[foreground & 7U];
    TerminalColor color{.foreground = dark, .background = kAnsiForPc[background & 7U]};
    if (foreground < 8) {
        return color;
    }
    if (sixteenColors) {
        color.foreground = static_cast<short>(dark + 8);
    } else if (foreground == 8 && dimShows) {
        color.foreground = kAnsiForPc[7];
        color.dim = true;
    } else {
        color.bold = true;
    }
    return color;
}

}  // namespace wyrm
