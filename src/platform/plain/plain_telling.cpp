#include "platform/plain/plain_telling.hpp"

#include <algorithm>
#include <vector>

#include "platform/cp437.hpp"

namespace wyrm {

namespace {

bool isPictureCharacter(std::uint8_t ch) {
    switch (ch) {
        case cp437::kLightShade:
        case cp437::kMediumShade:
        case cp437::kDarkShade:
        case cp437::kCross:
        case cp437::kFullBlock:
            return true;
        default:
            return false;
    }
}

std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string withoutLeadingBlanks(std::string text) {
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

// The first `columns` cells of a row as plain ASCII, blanks kept.
std::string cellText(const Frame& frame, int row, int columns) {
    std::string text;
    const auto& cells = frame.cells[static_cast<std::size_t>(row - 1)];
    for (int c = 0; c < std::clamp(columns, 0, kColumns); ++c) {
        const std::uint8_t ch = cells[static_cast<std::size_t>(c)].ch;
        text += ch >= ' ' && ch <= '~' ? static_cast<char>(ch) : asciiFor(ch);
    }
    return text;
}

bool isPictureRow(const Frame& frame, int row) {
    const auto& cells = frame.cells[static_cast<std::size_t>(row - 1)];
    return std::any_of(cells.begin(), cells.end(),
                       [](const Cell& cell) { return isPictureCharacter(cell.ch); });
}

// A row drawn as a rule across the screen ("-=-=-=..."): no letter or digit
// in it, and long. A screen reader would spell it out, mark by mark, for
// many seconds on every screen; it is told as the blank line it stands for.
bool isRule(std::string_view text) {
    constexpr std::size_t kShortestRule = 10;
    return text.size() >= kShortestRule && std::none_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::string pictureLine(const Frame& frame) {
    return "Picture: " + (frame.picture.empty() ? std::string("a drawing") : frame.picture) + ".";
}

// The rows as they stood before scrolling `lines` times: rows 1-24 move up,
// blank rows come in at the bottom; row 25 does not scroll.
ToldRows scrolled(const ToldRows& rows, std::uint64_t lines) {
    constexpr std::size_t kScrolling = kRows - 1;
    ToldRows moved = rows;
    for (std::size_t r = 0; r < kScrolling; ++r) {
        moved[r] = lines < kScrolling - r ? rows[r + lines] : std::optional<std::string>("");
    }
    return moved;
}

// Lines told together: blank ones in a run are one, and none leads or trails.
class Lines {
  public:
    void add(const std::string& line) {
        if (line.empty()) {
            blankPending_ = !lines_.empty();
            return;
        }
        if (blankPending_) {
            lines_.emplace_back();
            blankPending_ = false;
        }
        lines_.push_back(line);
    }
    [[nodiscard]] bool empty() const { return lines_.empty(); }
    // The lines, then the prompt of a typed line (after the blank line
    // that stands before it, if any).
    void writeTo(std::string& text, const std::optional<std::string>& prompt) const {
        for (const std::string& line : lines_) {
            text += line;
            text += '\n';
        }
        if (prompt) {
            text += blankPending_ ? "\n" : "";
            text += *prompt;
        }
    }

  private:
    std::vector<std::string> lines_;
    bool blankPending_ = false;
};

}  // namespace

ToldRows toldRows(const Frame& frame) {
    ToldRows rows;
    bool pictureTold = false;
    for (int r = 1; r <= kRows; ++r) {
        auto& row = rows[static_cast<std::size_t>(r - 1)];
        if (isPictureRow(frame, r)) {
            row = pictureTold ? std::nullopt : std::optional(pictureLine(frame));
            pictureTold = true;
        } else {
            std::string text =
                withoutLeadingBlanks(withoutTrailingBlanks(cellText(frame, r, kColumns)));
            row = isRule(text) ? std::string() : std::move(text);
        }
    }
    return rows;
}

Telling tell(const Told& before, const Frame& frame, Retelling retelling) {
    // A screen cleared and drawn again is compared row by row with the one
    // before it: what stands where it stood is not news.
    const bool cleared = !before.begun || frame.clears != before.clears;
    const bool whole = !before.begun || retelling == Retelling::Everything;
    const std::uint64_t scrolls = frame.scrolls - before.scrolls;
    const ToldRows now = toldRows(frame);
    Telling telling{.text = {}, .told = before};
    ToldRows base = cleared ? before.rows : scrolled(before.rows, scrolls);

    // A typed line: while it goes on, nothing is told (the terminal shows
    // the typing, or the end of the line tells it); when it ends, its line
    // is finished with what was typed, unless the terminal showed that.
    if (const auto& typing = before.typing) {
        const auto row =
            static_cast<std::int64_t>(typing->row) - static_cast<std::int64_t>(scrolls);
        const bool sameRow = !cleared && row >= 1 && row == frame.cursorRow;
        if (sameRow && frame.cursorVisible) {
            telling.told.typing->shown = now[static_cast<std::size_t>(row - 1)].value_or("");
            return telling;
        }
        const std::string asWritten = withoutTrailingBlanks(typing->written);
        const bool toldWhole = typing->shown.starts_with(asWritten);
        if (typing->open) {
            if (toldWhole) {
                telling.text +=
                    typing->shown.substr(std::min(typing->shown.size(), typing->written.size()));
            }
            telling.text += '\n';
        }
        // The finished line is not told again, if it still stands.
        const bool told = typing->open ? toldWhole : typing->shown == asWritten;
        if (told && !cleared && row >= 1 &&
            now[static_cast<std::size_t>(row - 1)] == typing->shown) {
            base[static_cast<std::size_t>(row - 1)] = typing->shown;
        }
        telling.told.typing.reset();
    }

    const int promptRow = frame.cursorVisible ? frame.cursorRow : 0;
    // A blank row between rows told is a blank line, whether or not it
    // changed: the screen's paragraphs stay apart.
    Lines lines;
    for (int r = 1; r <= kRows; ++r) {
        const auto& row = now[static_cast<std::size_t>(r - 1)];
        if (r == promptRow || !row ||
            (!whole && !row->empty() && row == base[static_cast<std::size_t>(r - 1)])) {
            continue;
        }
        lines.add(*row);
    }
    std::optional<std::string> prompt;
    if (promptRow != 0) {
        prompt = withoutLeadingBlanks(cellText(frame, promptRow, frame.cursorColumn - 1));
    }
    // A screen drawn again as it was, but for rows rubbed out, is no news.
    if ((cleared || whole) && (!lines.empty() || prompt)) {
        telling.text += kNewScreenLine;
        telling.text += '\n';
    }
    lines.writeTo(telling.text, prompt);

    telling.told.begun = true;
    telling.told.rows = now;
    telling.told.clears = frame.clears;
    telling.told.scrolls = frame.scrolls;
    if (prompt) {
        telling.told.rows[static_cast<std::size_t>(promptRow - 1)] = withoutTrailingBlanks(*prompt);
        telling.told.typing = TypedLine{.row = promptRow,
                                        .written = *prompt,
                                        .open = true,
                                        .shown = withoutTrailingBlanks(*prompt)};
    }
    return telling;
}

void typedLineEchoed(Told& told, std::string_view line) {
    if (told.typing) {
        told.typing->written += line;
        told.typing->open = false;
    }
}

std::string endOpenLine(Told& told) {
    if (!told.typing || !told.typing->open) {
        return {};
    }
    TypedLine& typing = *told.typing;
    typing.open = false;
    const bool typedAfter = typing.shown.starts_with(withoutTrailingBlanks(typing.written));
    return (typedAfter ? typing.shown.substr(std::min(typing.shown.size(), typing.written.size()))
                       : std::string()) +
           "\n";
}

}  // namespace wyrm
