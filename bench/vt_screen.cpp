/*
 * Turns a terminal's byte stream into a grid of cells and reads that grid back as text or as a
 * game frame. feed() runs a state machine one byte at a time: characters go to put(), finished
 * sequences to escape() or csi(), and csi() hands colours to sgr(). They share the cursor, the
 * current colours and the scroll region from top_ to bottom_, both inclusive. Positions count from
 * 0 here but from 1 in the sequences, hence the subtractions in csi(). The parser's state outlives
 * a call, so a sequence or character may be split between two feeds.
 */
#include "vt_screen.hpp"

#include <algorithm>

#include "platform/cp437.hpp"

namespace bench {

VtScreen::VtScreen() = default;

// A stored -1 marks a parameter left empty, so it gets the fallback just like one beyond the end
// of the list. An explicit 0 is returned as 0.
int VtScreen::param(std::size_t index, int fallback) const {
    if (index >= params_.size() || params_[index] < 0) {
        return fallback;
    }
    return params_[index];
}

void VtScreen::feed(std::string_view bytes) {
    for (const char raw : bytes) {
        const auto b = static_cast<unsigned char>(raw);
        switch (state_) {
            case State::Ground:
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    params_.clear();
                    privateMode_ = false;
                } else if (b == ']') {
                    state_ = State::Osc;
                } else if (b == '(' || b == ')' || b == '*' || b == '+') {
                    // The next byte names a character set; the Charset state swallows it so that
                    // it is not printed as text.
                    state_ = State::Charset;
                } else {
                    // The state is reset before the call because escape() may replace the whole
                    // object.
                    state_ = State::Ground;
                    escape(static_cast<char>(b));
                }
                continue;
            case State::Charset:
                state_ = State::Ground;
                continue;
            case State::Csi:
                if (b >= '0' && b <= '9') {
                    // The list stays empty until a digit or separator arrives, which lets sgr()
                    // tell a bare sequence from one with parameters.
                    if (params_.empty()) {
                        params_.push_back(-1);
                    }
                    int& p = params_.back();
                    // The first digit replaces the -1 marker and later ones shift it: "12" goes
                    // from -1 to 1 to 12.
                    p = (p < 0 ? 0 : p * 10) + (b - '0');
                } else if (b == ';' || b == ':') {
                    if (params_.empty()) {
                        params_.push_back(-1);
                    }
                    // Opens the next parameter as empty, so ";5" is stored as -1, 5 and the first
                    // one takes its fallback.
                    params_.push_back(-1);
                } else if (b == '?' || b == '>' || b == '=' || b == '!') {
                    privateMode_ = true;
                } else if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::Ground;
                    csi(static_cast<char>(b));
                }
                continue;
            case State::Osc:
                // An operating system command, such as a window title, ends with a bell or with
                // ESC and one more byte; its text is dropped.
                if (b == 0x07) {
                    state_ = State::Ground;
                } else if (b == 0x1B) {
                    state_ = State::OscEscape;
                }
                continue;
            case State::OscEscape:
                state_ = State::Ground;
                continue;
        }
        // Ground: UTF-8 text and control characters.
        if (utf8Left_ > 0 && (b & 0xC0) == 0x80) {
            // Each continuation byte adds six bits. For E2 96 88 the value goes from 2 to 0x96 to
            // 0x2588, and only the last byte prints it.
            utf8_ = (utf8_ << 6) | (b & 0x3F);
            if (--utf8Left_ == 0) {
                put(utf8_);
            }
            continue;
        }
        // Any byte that does not continue a character abandons the unfinished one without printing
        // it.
        utf8Left_ = 0;
        if (b >= 0xF0) {
            utf8_ = b & 0x07;
            utf8Left_ = 3;
        } else if (b >= 0xE0) {
            utf8_ = b & 0x0F;
            utf8Left_ = 2;
        } else if (b >= 0xC0) {
            utf8_ = b & 0x1F;
            utf8Left_ = 1;
        } else if (b >= 0x20 && b != 0x7F) {
            put(b);
        } else {
            switch (b) {
                case 0x1B:
                    state_ = State::Escape;
                    break;
                case '\r':
                    column_ = 0;
                    pendingWrap_ = false;
                    break;
                case '\n':
                case 0x0B:
                case 0x0C:
                    // Moves down without touching the column; returning to column 0 takes a
                    // separate carriage return.
                    lineFeed();
                    break;
                case '\b':
                    if (column_ > 0) {
                        --column_;
                    }
                    pendingWrap_ = false;
                    break;
                case '\t':
                    // Goes to the next multiple of 8, so column 10 becomes 16; from 76 the stop
                    // would be 80 and is held at 79.
                    column_ = std::min(kColumns - 1, (column_ / 8 + 1) * 8);
                    pendingWrap_ = false;
                    break;
                default:
                    break;  // bell and the rest show nothing
            }
        }
    }
}

// Writing the last column leaves the cursor there and only notes that a wrap is due; the next
// character performs it. Wrapping at once would scroll the screen as soon as the bottom right cell
// was filled.
void VtScreen::put(char32_t ch) {
    if (pendingWrap_) {
        pendingWrap_ = false;
        column_ = 0;
        lineFeed();
    }
    auto& line = cells_[static_cast<std::size_t>(row_)];
    if (insert_) {
        // Insert mode shifts the rest of the row right by one and loses its last cell. The copy
        // runs backwards because the ranges overlap.
        std::move_backward(line.begin() + column_, line.end() - 1, line.end());
    }
    line[static_cast<std::size_t>(column_)] =
        Cell{.ch = ch, .fg = fg_, .bg = bg_, .reverse = reverse_};
    last_ = ch;
    if (column_ == kColumns - 1) {
        pendingWrap_ = true;
    } else {
        ++column_;
    }
}

// Scrolls only when the cursor is on the region's last row. Below the region it moves down and
// stops at the screen's last row without scrolling.
void VtScreen::lineFeed() {
    if (row_ == bottom_) {
        scrollUp(top_, bottom_, 1);
    } else if (row_ < kRows - 1) {
        ++row_;
    }
}

void VtScreen::reverseLineFeed() {
    if (row_ == top_) {
        scrollDown(top_, bottom_, 1);
    } else if (row_ > 0) {
        --row_;
    }
}

// Blanks columns from..to, both inclusive, clipping them to the row so callers may pass a range
// that runs over. The row itself is not checked. Blanks take the current colours but not reverse
// video, which would turn them into filled blocks.
void VtScreen::eraseCells(int row, int from, int to) {
    auto& line = cells_[static_cast<std::size_t>(row)];
    for (int c = std::max(0, from); c <= std::min(kColumns - 1, to); ++c) {
        line[static_cast<std::size_t>(c)] = Cell{.ch = U' ', .fg = fg_, .bg = bg_};
    }
}

void VtScreen::scrollUp(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        // Copies from the top down so that each row is read before it is overwritten; scrollDown()
        // runs the other way for the same reason.
        for (int r = top; r < bottom; ++r) {
            cells_[static_cast<std::size_t>(r)] = cells_[static_cast<std::size_t>(r + 1)];
        }
        eraseCells(bottom, 0, kColumns - 1);
    }
}

void VtScreen::scrollDown(int top, int bottom, int count) {
    for (int n = 0; n < count; ++n) {
        for (int r = bottom; r > top; --r) {
            cells_[static_cast<std::size_t>(r)] = cells_[static_cast<std::size_t>(r - 1)];
        }
        eraseCells(top, 0, kColumns - 1);
    }
}

void VtScreen::escape(char final) {
    switch (final) {
        case '7':
            savedRow_ = row_;
            savedColumn_ = column_;
            break;
        case '8':
            row_ = savedRow_;
            column_ = savedColumn_;
            pendingWrap_ = false;
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            column_ = 0;
            lineFeed();
            break;
        case 'M':
            reverseLineFeed();
            break;
        case 'c':
            *this = VtScreen{};
            break;
        default:
            break;  // keypad modes and the like change nothing visible
    }
}

void VtScreen::csi(char final) {
    if (privateMode_) {
        return;  // private modes (alternate screen, cursor shape) change no cell
    }
    // Counts treat a missing parameter and an explicit 0 alike, as 1. Cases where 0 has its own
    // meaning, such as J and K, read param() directly.
    const int n = std::max(1, param(0, 1));
    const auto clampRow = [](int r) { return std::clamp(r, 0, kRows - 1); };
    const auto clampColumn = [](int c) { return std::clamp(c, 0, kColumns - 1); };
    // A colour change between the last column and the next character must not cancel the wrap that
    // is due; the other sequences do cancel it.
    if (final != 'm') {
        pendingWrap_ = false;
    }
    switch (final) {
        case 'A':
            // A cursor at or below the region's top stops there; one already above it may go up to
            // row 0. B mirrors this at the bottom.
            row_ = std::max(row_ >= top_ ? top_ : 0, row_ - n);
            break;
        case 'B':
        case 'e':
            row_ = std::min(row_ <= bottom_ ? bottom_ : kRows - 1, row_ + n);
            break;
        case 'C':
        case 'a':
            column_ = clampColumn(column_ + n);
            break;
        case 'D':
            column_ = clampColumn(column_ - n);
            break;
        case 'E':
            row_ = clampRow(row_ + n);
            column_ = 0;
            break;
        case 'F':
            row_ = clampRow(row_ - n);
            column_ = 0;
            break;
        case 'G':
        case '`':
            column_ = clampColumn(param(0, 1) - 1);
            break;
        case 'd':
            row_ = clampRow(param(0, 1) - 1);
            break;
        case 'H':
        case 'f':
            // A parameter of 0 gives -1 here, which the clamp turns into the first row or column,
            // the same as 1.
            row_ = clampRow(param(0, 1) - 1);
            column_ = clampColumn(param(1, 1) - 1);
            break;
        case 'J': {
            const int mode = param(0, 0);
            if (mode == 0) {
                // Mode 0 erases from the cursor to the end of the screen and mode 1 from the start
                // up to the cursor, in both cases including the cursor's own cell.
                eraseCells(row_, column_, kColumns - 1);
                for (int r = row_ + 1; r < kRows; ++r) {
                    eraseCells(r, 0, kColumns - 1);
                }
            } else if (mode == 1) {
                for (int r = 0; r < row_; ++r) {
                    eraseCells(r, 0, kColumns - 1);
                }
                eraseCells(row_, 0, column_);
            } else {
                for (int r = 0; r < kRows; ++r) {
                    eraseCells(r, 0, kColumns - 1);
                }
            }
            break;
        }
        case 'K': {
            const int mode = param(0, 0);
            if (mode == 0) {
                eraseCells(row_, column_, kColumns - 1);
            } else if (mode == 1) {
                eraseCells(row_, 0, column_);
            } else {
                eraseCells(row_, 0, kColumns - 1);
            }
            break;
        }
        case 'X':
            // Erases n cells in place without shifting the rest; eraseCells() cuts the range at
            // the row's end.
            eraseCells(row_, column_, column_ + n - 1);
            break;
        case 'b':
            for (int i = 0; i < n; ++i) {
                put(last_);
            }
            break;
        case '@': {
            auto& line = cells_[static_cast<std::size_t>(row_)];
            // Limits the count to the cells left in the row, which keeps the iterators in range:
            // at column 78 a request for 5 becomes 2, nothing is moved and both cells are blanked.
            const int count = std::min(n, kColumns - column_);
            std::move_backward(line.begin() + column_, line.end() - count, line.end());
            eraseCells(row_, column_, column_ + count - 1);
            break;
        }
        case 'P': {
            auto& line = cells_[static_cast<std::size_t>(row_)];
            const int count = std::min(n, kColumns - column_);
            // Closes the gap from the right: at column 10 with a count of 3, cells 13 to 79 move
            // to 10 to 76, and 77 to 79 are blanked.
            std::move(line.begin() + column_ + count, line.end(), line.begin() + column_);
            eraseCells(row_, kColumns - count, kColumns - 1);
            break;
        }
        case 'L':
            // Inserting or deleting lines scrolls just the part of the region from the cursor's
            // row down, and does nothing when the cursor is outside the region.
            if (row_ >= top_ && row_ <= bottom_) {
                scrollDown(row_, bottom_, n);
            }
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) {
                scrollUp(row_, bottom_, n);
            }
            break;
        case 'S':
            scrollUp(top_, bottom_, n);
            break;
        case 'T':
            scrollDown(top_, bottom_, n);
            break;
        case 'r':
            top_ = clampRow(param(0, 1) - 1);
            bottom_ = clampRow(param(1, kRows) - 1);
            // A region needs at least two rows; otherwise it becomes the whole screen. For "5;20r"
            // the bounds are 4 and 19.
            if (bottom_ <= top_) {
                top_ = 0;
                bottom_ = kRows - 1;
            }
            row_ = 0;
            column_ = 0;
            break;
        case 'h':
        case 'l':
            if (param(0, 0) == 4) {
                insert_ = final == 'h';
            }
            break;
        // Shares its saved position with ESC 7 and ESC 8, so either pair overwrites what the other
        // stored.
        case 's':
            savedRow_ = row_;
            savedColumn_ = column_;
            break;
        case 'u':
            row_ = savedRow_;
            column_ = savedColumn_;
            break;
        case 'm':
            sgr();
            break;
        default:
            break;  // window reports and the like change nothing visible
    }
}

void VtScreen::sgr() {
    // A sequence without parameters means a full reset, the same as a single 0.
    if (params_.empty()) {
        params_.push_back(0);
    }
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const int p = param(i, 0);
        if (p == 0) {
            fg_ = kDefault;
            bg_ = kDefault;
            reverse_ = false;
        } else if (p == 7 || p == 27) {
            reverse_ = p == 7;
        } else if (p >= 30 && p <= 37) {
            fg_ = p - 30;
        } else if (p >= 90 && p <= 97) {
            fg_ = p - 90 + 8;
        } else if (p == 39) {
            fg_ = kDefault;
        } else if (p >= 40 && p <= 47) {
            bg_ = p - 40;
        } else if (p >= 100 && p <= 107) {
            bg_ = p - 100 + 8;
        } else if (p == 49) {
            bg_ = kDefault;
        } else if ((p == 38 || p == 48) && param(i + 1, 0) == 5) {
            (p == 38 ? fg_ : bg_) = param(i + 2, 0);
            // Skips the 5 and the colour number, so that in "38;5;7" the 7 is not then read as
            // reverse video.
            i += 2;
        } else if (p == 1 && fg_ >= 0 && fg_ < 8) {
            fg_ += 8;  // eight-colour terminals show bright colours as bold
        }
    }
}

// Adds one character per cell, so a byte offset in the result equals a column only while the
// characters before it are ASCII.
std::string VtScreen::rowText(int row) const {
    std::string out;
    for (const Cell& cell : cells_[static_cast<std::size_t>(row)]) {
        wyrm::appendUtf8(out, cell.ch);
    }
    return out;
}

// Searches row by row, so text that wraps onto the next row is not found. An empty text matches at
// once.
bool VtScreen::contains(std::string_view text) const {
    for (int r = 0; r < kRows; ++r) {
        if (rowText(r).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Looks at characters only; blanks with a background colour or in reverse video still count as
// blank.
bool VtScreen::blank() const {
    for (const auto& line : cells_) {
        for (const Cell& cell : line) {
            if (cell.ch != U' ') {
                return false;
            }
        }
    }
    return true;
}

// A reversed blank becomes a full block in its foreground colour. Backgrounds are cut to three
// bits, so ANSI 12 maps to 9 and ends as 1.
wyrm::Frame VtScreen::frame() const {
    wyrm::Frame out{};
    for (std::size_t r = 0; r < static_cast<std::size_t>(kRows); ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(kColumns); ++c) {
            const Cell& cell = cells_[r][c];
            out.cells[r][c] = wyrm::Cell{
                .ch = cell.filledBlock() ? wyrm::cp437::kFullBlock : cp437For(cell.ch),
                .fg = static_cast<std::uint8_t>(pcColourFor(cell.fg, true)),
                .bg = static_cast<std::uint8_t>(pcColourFor(cell.bg, false) & 7),
            };
        }
    }
    out.cursorRow = std::min(row_ + 1, kRows - 1);
    out.cursorColumn = column_ + 1;
    return out;
}

int pcColourFor(int ansi, bool foreground) {
    if (ansi < 0 || ansi > 15) {
        return foreground ? 7 : 0;
    }
    // The permutation is its own inverse: blue 1 <-> 4, cyan 3 <-> 6.
    constexpr std::array<int, 8> kSwap{0, 4, 2, 6, 1, 5, 3, 7};
    // The low three bits are swapped and the brightness bit is kept: 12 becomes 1 + 8 = 9.
    return kSwap[static_cast<std::size_t>(ansi & 7)] + (ansi & 8);
}

std::uint8_t cp437For(char32_t ch) {
    for (int code = 0; code < 256; ++code) {
        const auto candidate = static_cast<std::uint8_t>(code);
        // The lowest matching code wins. A question mark never matches here and comes back as
        // itself below, while a character without a code becomes a question mark unless it is
        // ASCII.
        if (wyrm::unicodeFor(candidate) == ch && ch != U'?') {
            return candidate;
        }
    }
    return ch < 0x80 ? static_cast<std::uint8_t>(ch) : static_cast<std::uint8_t>('?');
}

// The limits are the largest values that 7, 11 and 16 payload bits can hold, plus one; U+2588
// therefore takes 3 bytes.
std::size_t utf8Length(char32_t ch) {
    if (ch < 0x80) {
        return 1;
    }
    if (ch < 0x800) {
        return 2;
    }
    return ch < 0x10000 ? 3 : 4;
}

}  // namespace bench
