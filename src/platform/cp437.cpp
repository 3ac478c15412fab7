#include "platform/cp437.hpp"

#include <array>

namespace wyrm {

namespace {

// The upper half of code page 437, from 0x80: accented letters, currency,
// box drawing, blocks, Greek and mathematical signs.
constexpr std::array<char32_t, 128> kUpperHalf{
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 80
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 88
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 90
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  // 98
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // A0
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // A8
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // B0
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  // B8
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // C0
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  // C8
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // D0
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  // D8
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // E0
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  // E8
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // F0
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',  // F8
};

}  // namespace

char32_t unicodeFor(std::uint8_t ch) {
    if (ch >= 0x20 && ch < 0x7F) {
        return ch;
    }
    if (ch >= 0x80) {
        // The table starts at 0x80, so the full block, 0xDB, is read at index 0x5B and gives
        // U+2588.
        return kUpperHalf[ch - 0x80U];
    }
    return U'?';
}

std::optional<std::uint8_t> cp437For(char32_t c) {
    if (c >= 0x20 && c < 0x7F) {
        return static_cast<std::uint8_t>(c);
    }
    // The position found is the byte less 0x80: U+00E9 stands at index 2 and gives 0x82. Control
    // characters and those the page lacks fall through to no result.
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == c) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

char asciiFor(std::uint8_t ch) {
    if (ch >= 0x20 && ch < 0x7F) {
        return static_cast<char>(ch);
    }
    switch (ch) {
        case cp437::kLightShade:
            return ':';
        case cp437::kMediumShade:
            return '%';
        case cp437::kDarkShade:
            return '#';
        case cp437::kCross:
            return '+';
        case cp437::kFullBlock:
            return '#';
        default:
            return '?';
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Four bits, then six, then six: U+2588 becomes E2 96 88. This form reaches only to
        // U+FFFF, which callers must keep to; the table stays well below it.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string frameText(const Frame& frame, bool unicode, const ColorCodes* codes) {
    std::string text;
    std::size_t keep = 0;  // length of text up to the last row that shows something
    for (const auto& row : frame.cells) {
        // A blank counts as empty whatever its background, so coloured blanks at the end of a row
        // are dropped too.
        std::size_t end = row.size();
        while (end > 0 && row[end - 1].ch == ' ') {
            --end;
        }
        // Null while the text is in the terminal's own colours; it also stays null throughout when
        // no codes are given, which is why the reset after the loop needs no check of its own.
        const Cell* runColor = nullptr;  // the colours of the run being written
        for (std::size_t c = 0; c < end; ++c) {
            const Cell& cell = row[c];
            if (codes != nullptr) {
                // Only a blank's background shows: blanks on the run's
                // background go on with it, so a line of words is one run.
                const bool blank = cell.ch == ' ';
                const bool sameColors = runColor != nullptr && runColor->bg == cell.bg &&
                                        (blank || runColor->fg == cell.fg);
                // With "AB CD" in one colour there is one start and one reset. If CD has another
                // foreground, the blank still belongs to AB's run and the reset comes just before
                // C. A blank on a different background ends the run and starts none.
                if (runColor != nullptr && !sameColors) {
                    text += codes->reset;
                    runColor = nullptr;
                }
                if (!blank && runColor == nullptr) {
                    text += codes->start(cell.fg, cell.bg);
                    runColor = &cell;
                }
            }
            if (unicode) {
                appendUtf8(text, unicodeFor(cell.ch));
            } else {
                text += asciiFor(cell.ch);
            }
        }
        if (runColor != nullptr) {
            text += codes->reset;
        }
        text += '\n';
        // Blank rows between rows of text survive, because a later row with text moves the mark
        // past them.
        if (end > 0) {
            keep = text.size();
        }
    }
    // Cuts the line ends of the blank rows at the bottom. Text on rows 1 and 3 alone leaves three
    // lines, the last with its line end; an empty frame gives an empty string.
    text.resize(keep);
    return text;
}

}  // namespace wyrm
