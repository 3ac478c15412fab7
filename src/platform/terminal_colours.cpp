#include "platform/terminal_colours.hpp"

namespace wyrm {

TerminalColour terminalColourFor(std::uint8_t foreground, std::uint8_t background,
                                 bool sixteenColours, bool dimShows) {
    const short dark = kAnsiForPc[foreground & 7U];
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
