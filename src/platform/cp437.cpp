#include "platform/cp437.hpp"

namespace wyrm {

char32_t unicodeFor(std::uint8_t ch) {
    if (ch >= 0x20 && ch < 0x7F) {
        return ch;
    }
    switch (ch) {
        case cp437::kLightShade:
            return U'\u2591';
        case cp437::kMediumShade:
            return U'\u2592';
        case cp437::kDarkShade:
            return U'\u2593';
        case cp437::kCross:
            return U'\u253C';
        case cp437::kFullBlock:
            return U'\u2588';
        default:
            return U'?';
    }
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
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string frameText(const Frame& frame, bool unicode, const ColorCodes* codes) {
    std::string text;
    std::size_t keep = 0;  // length of text up to the last row that shows something
    for (const auto& row : frame.cells) {
        std::size_t end = row.size();
        while (end > 0 && row[end - 1].ch == ' ') {
            --end;
        }
        const Cell* runColor = nullptr;  // the colours of the run being written
        for (std::size_t c = 0; c < end; ++c) {
            const Cell& cell = row[c];
            if (codes != nullptr) {
                // Only a blank's background shows: blanks on the run's
                // background go on with it, so a line of words is one run.
                const bool blank = cell.ch == ' ';
                const bool sameColors = runColor != nullptr && runColor->bg == cell.bg &&
                                        (blank || runColor->fg == cell.fg);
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
        if (end > 0) {
            keep = text.size();
        }
    }
    text.resize(keep);
    return text;
}

}  // namespace wyrm
