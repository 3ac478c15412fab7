#include "platform/telling/plain_telling.hpp"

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
        // The upper half (an accented name) stays as it is until it is
        // written (see shownAs).
        text += (ch >= ' ' && ch <= '~') || ch >= 0x80 ? static_cast<char>(ch) : asciiFor(ch);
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

// Brackets and backslashes a voice reads out, or reads words apart by
// ("[K]eep" as "K eep"): "[ENTER]" is told "ENTER", "Up\\Use" "Up or Use".
std::string spoken(std::string_view text) {
    std::string words;
    for (const char c : text) {
        if (c == '[' || c == ']') {
            continue;
        }
        words += c == '\\' ? std::string(" or ") : std::string(1, c);
    }
    return words;
}

std::string trimmed(std::string text) {
    return withoutLeadingBlanks(withoutTrailingBlanks(std::move(text)));
}

Role roleAt(const Frame& frame, int row, int column) {
    return frame.roles[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// Prose and prompts run on into each other as the screen shows them; every
// other role is a span of its own.
bool runsOn(Role role) {
    switch (role) {
        case Role::Text:
        case Role::Prompt:
            return true;
        case Role::Title:
        case Role::Keys:
        case Role::Item:
        case Role::Notice:
        case Role::HeroName:
        case Role::HeroHitPoints:
        case Role::HeroMagicPoints:
        case Role::HeroGold:
        case Role::MonsterName:
        case Role::MonsterHitPoints:
        case Role::Status:
            return false;
    }
    return true;
}

struct Span {
    Role role = Role::Text;
    std::string text;  // without the blanks around it
};

// The row's spans, left to right; blank ones are left out.
std::vector<Span> spansOf(const Frame& frame, int row) {
    const std::string text = cellText(frame, row, kColumns);
    std::vector<Span> spans;
    int start = 1;
    for (int c = 2; c <= kColumns + 1; ++c) {
        const Role was = roleAt(frame, row, start);
        const bool ends = c > kColumns || (roleAt(frame, row, c) != was &&
                                           !(runsOn(roleAt(frame, row, c)) && runsOn(was)));
        if (!ends) {
            continue;
        }
        std::string piece = trimmed(
            text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(c - start)));
        if (!piece.empty()) {
            Role role = was;
            // A run of prose and prompt is the prompt's, if it holds one.
            for (int k = start; k < c && role == Role::Text; ++k) {
                role = roleAt(frame, row, k) == Role::Prompt ? Role::Prompt : role;
            }
            spans.push_back(Span{.role = role, .text = std::move(piece)});
        }
        start = c;
    }
    return spans;
}

// The first span of the role on the screen, if any.
std::optional<std::string> firstSpan(const Frame& frame, Role role) {
    for (int r = 1; r <= kRows; ++r) {
        for (const Span& span : spansOf(frame, r)) {
            if (span.role == role) {
                return span.text;
            }
        }
    }
    return std::nullopt;
}

// A title in words: "* Town Square *" is "Town Square".
std::string titleWords(std::string_view title) {
    const auto first = title.find_first_not_of("*-= ");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = title.find_last_not_of("*-= ");
    return spoken(title.substr(first, last - first + 1));
}

std::string titleOf(const Frame& frame) {
    return titleWords(firstSpan(frame, Role::Title).value_or(""));
}

// The number a span ends with ("Hit Points:  34" ends with "34").
std::string lastNumber(std::string_view text) {
    const auto start = text.find_last_of(' ');
    return std::string(text.substr(start == std::string_view::npos ? 0 : start + 1));
}

std::string whose(const Frame& frame, Role nameRole, std::string_view figure,
                  std::string_view what) {
    const auto name = firstSpan(frame, nameRole);
    std::string words(what);
    if (figure == "1" && words.ends_with("points")) {
        words.pop_back();  // "1 hit point"
    }
    return name ? *name + ": " + std::string(figure) + " " + words
                : words + ": " + std::string(figure);
}

std::string keysLineOf(const Frame& frame, int row, std::string_view legend) {
    const std::string& words = frame.rowKeyWords[static_cast<std::size_t>(row - 1)];
    return words.empty() ? spoken(legend) : "Keys: " + words;
}

// A span of the row as it is told.
std::string toldSpan(const Frame& frame, int row, const Span& span) {
    switch (span.role) {
        case Role::HeroHitPoints:
            return whose(frame, Role::HeroName, lastNumber(span.text), "hit points");
        case Role::HeroMagicPoints:
            return whose(frame, Role::HeroName, lastNumber(span.text), "magic points");
        case Role::HeroGold:
            return whose(frame, Role::HeroName, lastNumber(span.text), "gold");
        case Role::MonsterHitPoints:
            return whose(frame, Role::MonsterName, lastNumber(span.text), "hit points");
        case Role::Keys:
            return keysLineOf(frame, row, span.text);
        case Role::Title:
            return {};
        case Role::Text:
        case Role::Prompt:
        case Role::Item:
        case Role::Notice:
        case Role::HeroName:
        case Role::MonsterName:
        case Role::Status:
            return spoken(span.text);
    }
    return spoken(span.text);
}

// The row as it is told: its spans' lines, joined by line ends.
std::string toldRow(const Frame& frame, int row) {
    std::string told;
    for (const Span& span : spansOf(frame, row)) {
        const std::string line = toldSpan(frame, row, span);
        if (!line.empty()) {
            told += (told.empty() ? "" : "\n") + line;
        }
    }
    return told;
}

// The row's told lines, apart from those of the items of its second column.
struct SplitRow {
    std::string first;
    std::string items;
};

SplitRow splitRow(const Frame& frame, int row) {
    SplitRow split;
    for (const Span& span : spansOf(frame, row)) {
        const std::string line = toldSpan(frame, row, span);
        std::string& into = span.role == Role::Item ? split.items : split.first;
        if (!line.empty()) {
            into += (into.empty() ? "" : "\n") + line;
        }
    }
    return split;
}

bool rowHolds(const Frame& frame, int row, Role role) {
    const auto& roles = frame.roles[static_cast<std::size_t>(row - 1)];
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

// The keys line of the screen: its legend in words, or what it asks.
std::string keysOrPrompt(const Frame& frame) {
    if (!frame.keyWords.empty()) {
        return "Keys: " + frame.keyWords;
    }
    return spoken(firstSpan(frame, Role::Prompt).value_or(""));
}

// The keys legend as it is told, if the screen has one.
std::string legendLine(const Frame& frame) {
    for (int r = 1; r <= kRows; ++r) {
        for (const Span& span : spansOf(frame, r)) {
            if (span.role == Role::Keys) {
                return keysLineOf(frame, r, span.text);
            }
        }
    }
    return {};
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
        moved[r] = lines < kScrolling - r ? rows[r + static_cast<std::size_t>(lines)]
                                          : std::optional<std::string>("");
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
    // Puts the line first, if it is among them (the keys, for a player who
    // wants them first).
    void putFirst(const std::string& line) {
        for (auto at = lines_.begin(); at != lines_.end(); ++at) {
            const auto within = at->find(line);
            if (within == std::string::npos || (within != 0 && (*at)[within - 1] != '\n')) {
                continue;
            }
            std::string rest = *at;
            rest.erase(within, line.size() + (within + line.size() < rest.size() ? 1 : 0));
            if (!rest.empty() && rest.back() == '\n') {
                rest.pop_back();
            }
            if (!rest.empty()) {
                *at = rest;
            } else {
                // The blank lines on either side of it are one.
                const bool blankAround = at != lines_.begin() && at + 1 != lines_.end() &&
                                         (at - 1)->empty() && (at + 1)->empty();
                at = lines_.erase(at);
                if (blankAround) {
                    lines_.erase(at);
                }
            }
            lines_.insert(lines_.begin(), line);
            return;
        }
    }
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

// The rows of a place told before, for a brief telling: all but its prose,
// and whatever stands under its keys.
bool isProseRow(const Frame& frame, int row) {
    bool keysAbove = false;
    for (int r = 1; r < row && !keysAbove; ++r) {
        keysAbove = rowHolds(frame, r, Role::Keys);
    }
    const auto& roles = frame.roles[static_cast<std::size_t>(row - 1)];
    return !keysAbove && std::all_of(roles.begin(), roles.end(), [](Role role) {
        return role == Role::Text || role == Role::Prompt || role == Role::Item;
    });
}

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
            std::string text = toldRow(frame, r);
            row = isRule(text) ? std::string() : std::move(text);
        }
    }
    return rows;
}

Telling tell(const Told& before, const Frame& frame, Retelling retelling,
             const TellingOptions& options) {
    // A screen cleared and drawn again is compared row by row with the one
    // before it: what stands where it stood is not news. A new place is.
    const bool cleared = !before.begun || frame.clears != before.clears;
    const std::uint64_t scrolls = frame.scrolls - before.scrolls;
    const ToldRows now = toldRows(frame);
    Telling telling{.text = {}, .told = before};
    ToldRows base = cleared ? before.rows : scrolled(before.rows, scrolls);
    // A screen that names no place is new when it changed: a screen drawn
    // again as it was, but for rows rubbed out, is no news.
    const bool changed = !std::equal(
        now.begin(), now.end(), base.begin(),
        [](const auto& row, const auto& was) { return !row || row->empty() || row == was; });
    const bool samePlace = !frame.place.empty() && frame.place == before.place;
    const bool newScreen = cleared && (frame.place.empty() ? changed : !samePlace);
    const bool whole = !before.begun || retelling == Retelling::Everything || newScreen;
    // Brief is for places, which have ways on: a fight or the help is told whole.
    const bool brief = options.brief && newScreen && retelling != Retelling::Everything &&
                       !frame.exits.empty() && before.visited.contains(frame.place);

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
            std::string typed;
            if (toldWhole) {
                typed =
                    typing->shown.substr(std::min(typing->shown.size(), typing->written.size()));
            }
            if (!typing->promptEnded) {
                telling.text += typed + '\n';
            } else if (!trimmed(typed).empty()) {
                telling.text += trimmed(typed) + '\n';
            }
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
    // A replay's state is not the game's: a new screen of the game tells it
    // only when it changed.
    const bool everything = !before.begun || retelling == Retelling::Everything;
    // A blank row between rows told is a blank line, whether or not it
    // changed: the screen's paragraphs stay apart. A screen told whole tells
    // a block of rows with a second column by its first column, then the
    // second, as they are read.
    Lines lines;
    std::vector<std::string> secondColumn;
    const auto endColumns = [&] {
        for (const std::string& item : secondColumn) {
            lines.add(item);
        }
        secondColumn.clear();
    };
    for (int r = 1; r <= kRows; ++r) {
        const auto& row = now[static_cast<std::size_t>(r - 1)];
        const bool toldAlready =
            row && !row->empty() && row == base[static_cast<std::size_t>(r - 1)];
        if (r == promptRow || !row || (!whole && toldAlready) ||
            (rowHolds(frame, r, Role::Status) && !everything && toldAlready) ||
            (brief && isProseRow(frame, r))) {
            continue;
        }
        if (whole && rowHolds(frame, r, Role::Item) && !isPictureRow(frame, r)) {
            SplitRow split = splitRow(frame, r);
            if (!split.first.empty()) {
                lines.add(split.first);
            }
            secondColumn.push_back(std::move(split.items));
            continue;
        }
        endColumns();
        lines.add(*row);
    }
    endColumns();
    std::optional<std::string> prompt;
    if (promptRow != 0) {
        prompt = spoken(withoutLeadingBlanks(cellText(frame, promptRow, frame.cursorColumn - 1)));
    }
    const std::string keys = keysOrPrompt(frame);
    if (brief) {
        Lines shortly;
        shortly.add("Exits: " + frame.exits);
        lines = shortly;
        for (int r = 1; r <= kRows; ++r) {
            const auto& row = now[static_cast<std::size_t>(r - 1)];
            const bool statusAsItWas =
                rowHolds(frame, r, Role::Status) && row == base[static_cast<std::size_t>(r - 1)];
            if (r != promptRow && row && !row->empty() && !isProseRow(frame, r) && !statusAsItWas) {
                lines.add(*row);
            }
        }
    }
    if (whole && options.keysFirst) {
        if (const std::string legend = legendLine(frame); !legend.empty()) {
            lines.putFirst(legend);
        }
    }
    if (whole && !options.helpLine.empty() && frame.place == "help") {
        lines.add(options.helpLine);
    }
    // After a key, something is told: the place's prompt and keys again
    // when it was drawn again as it was, else that nothing happened.
    if (retelling == Retelling::AfterKey && lines.empty() && !prompt && !telling.told.typing &&
        telling.text.empty()) {
        if (cleared) {
            for (int r = 1; r <= kRows; ++r) {
                const auto& row = now[static_cast<std::size_t>(r - 1)];
                if (row && (rowHolds(frame, r, Role::Prompt) || rowHolds(frame, r, Role::Keys))) {
                    lines.add(*row);
                }
            }
        } else {
            lines.add(keys.empty() ? std::string("Nothing happens.") : "Nothing happens. " + keys);
        }
    } else if (retelling == Retelling::AfterKey && cleared && samePlace && !whole && !prompt) {
        // A place drawn again after a key (a fight's next round): its prompt
        // is back, even where it stands as it stood.
        for (int r = 1; r <= kRows; ++r) {
            const auto& row = now[static_cast<std::size_t>(r - 1)];
            if (!row || row->empty() || row != base[static_cast<std::size_t>(r - 1)]) {
                continue;
            }
            for (const Span& span : spansOf(frame, r)) {
                if (span.role == Role::Prompt) {
                    lines.add(spoken(span.text));
                }
            }
        }
    }
    // A screen drawn again as it was, but for rows rubbed out, is no news.
    if (whole && (!lines.empty() || prompt)) {
        const std::string title = titleOf(frame);
        telling.text += title.empty() ? std::string(kNewScreenLine) : title;
        telling.text += '\n';
    }
    // Where the output is no terminal, a line reader gets the prompt now,
    // not with the answer.
    if (prompt && options.promptLineEnds) {
        lines.writeTo(telling.text, withoutTrailingBlanks(*prompt) + "\n");
    } else {
        lines.writeTo(telling.text, prompt);
    }

    telling.told.begun = true;
    telling.told.rows = now;
    telling.told.clears = frame.clears;
    telling.told.scrolls = frame.scrolls;
    telling.told.place = frame.place;
    if (!frame.place.empty()) {
        telling.told.visited.insert(frame.place);
    }
    if (prompt) {
        telling.told.rows[static_cast<std::size_t>(promptRow - 1)] = withoutTrailingBlanks(*prompt);
        telling.told.typing = TypedLine{.row = promptRow,
                                        .written = *prompt,
                                        .open = true,
                                        .shown = withoutTrailingBlanks(*prompt),
                                        .promptEnded = options.promptLineEnds};
    }
    telling.text = shownAs(wrapped(telling.text, options.width), options.unicode);
    return telling;
}

std::string shownAs(std::string_view told, bool unicode) {
    std::string text;
    for (const char c : told) {
        const auto ch = static_cast<std::uint8_t>(c);
        if (ch < 0x80) {
            text += c;
        } else if (unicode) {
            appendUtf8(text, unicodeFor(ch));
        } else {
            text += asciiFor(ch);
        }
    }
    return text;
}

std::string whereaboutsLine(const Frame& frame) {
    std::string line = titleOf(frame);
    for (const auto& [label, words] :
         {std::pair<std::string_view, const std::string&>{"Exits: ", frame.exits},
          std::pair<std::string_view, const std::string&>{"", frame.status}}) {
        if (!words.empty()) {
            line += (line.empty() ? "" : ". ") + std::string(label) + words;
        }
    }
    return line.empty() ? line : line + ".";
}

std::string wrapped(std::string_view text, int width) {
    if (width <= 0) {
        return std::string(text);
    }
    const auto most = static_cast<std::size_t>(width);
    std::string out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (line.size() > most) {
            auto cut = line.substr(0, most + 1).find_last_of(' ');
            if (cut == std::string_view::npos || cut == 0) {
                cut = line.find(' ', most);
                if (cut == std::string_view::npos) {
                    break;
                }
            }
            out += line.substr(0, cut);
            out += '\n';
            line.remove_prefix(cut + 1);
        }
        out += line;
        if (end == std::string_view::npos) {
            break;
        }
        out += '\n';
        text.remove_prefix(end + 1);
    }
    return out;
}

std::string echoTyping(Told& told, Rubbing rubbing) {
    if (!told.typing || !told.typing->open || told.typing->promptEnded) {
        return {};
    }
    TypedLine& typing = *told.typing;
    const std::string& shown = typing.shown;
    const auto [differs, _] =
        std::mismatch(shown.begin(), shown.end(), typing.written.begin(), typing.written.end());
    const auto same = static_cast<std::size_t>(differs - shown.begin());
    if (same == shown.size() && typing.written.find_first_not_of(' ', same) == std::string::npos) {
        return {};  // only the prompt's trailing blank is not shown
    }
    std::string echo;
    for (std::size_t gone = same; rubbing == Rubbing::Out && gone < typing.written.size(); ++gone) {
        echo += "\b \b";
    }
    echo += shown.substr(same);
    typing.written = shown;
    return echo;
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
    const std::string typed =
        typedAfter ? typing.shown.substr(std::min(typing.shown.size(), typing.written.size()))
                   : std::string();
    if (typing.promptEnded) {
        return trimmed(typed).empty() ? std::string() : trimmed(typed) + "\n";
    }
    return typed + "\n";
}

}  // namespace wyrm
