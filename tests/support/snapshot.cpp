/*
 * Turns frames into snapshot text and back, and explains where a frame and a snapshot differ.
 * parseSnapshot splits written text into a text, a foreground and a background part; compareScreen
 * renders the frame's rows in the same notation and compares them as strings, part by part. Both
 * sides must therefore follow the same conventions: trailing blanks dropped and black backgrounds
 * written as blanks. A failure ends with the actual rows written by writeRows, the same writer
 * that makes golden files. The check functions at the end only parse, choose names for the message
 * and pass on to compareScreen.
 */
#include "support/snapshot.hpp"

#include <algorithm>
#include <sstream>

#include "platform/cp437.hpp"

namespace wyrm::testing {
namespace {

constexpr std::string_view kForegroundMark = "[foreground]";
constexpr std::string_view kBackgroundMark = "[background]";

char hexDigit(int value) {
    // The mask keeps the index inside the table: 17 would give '1'.
    return "0123456789abcdef"[value & 15];
}

std::string trimmed(std::string row) {
    // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row
    // is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

bool isBlank(const Cell& cell) {
    return cell.ch == ' ';
}

// The rows of the snapshot's text as code points, so a column is a cell.
std::u32string codePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes the character takes, and the masks below keep its
        // payload bits. For the bytes E2 96 88 the length is 3 and c goes 0x2, 0x96, 0x2588.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1FU
                     : length == 3 ? lead & 0x0FU
                                   : lead & 0x07U;
        // The second condition stops at the end of the text when a character is cut short.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(utf8[i + k]) & 0x3FU);
        }
        out += c;
        i += length;
    }
    return out;
}

std::string textRow(const Frame& frame, int row) {
    std::string text;
    for (const Cell& cell : frame.cells[static_cast<std::size_t>(row)]) {
        // Each cell's byte is mapped to Unicode here, while the public rowText keeps the raw byte.
        appendUtf8(text, unicodeFor(cell.ch));
    }
    return trimmed(text);
}

// The foreground row as the snapshot would write it: a digit under every
// character, and under a blank only where the snapshot asks for one.
std::string foregroundRow(const Frame& frame, int row, std::string_view asked) {
    std::string digits;
    const auto& cells = frame.cells[static_cast<std::size_t>(row)];
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // A digit asked for under a blank cell makes that cell's real colour appear, so a wrong
        // one shows as a difference. Columns past the end of the asked row count as not asked for.
        const bool askedFor = c < asked.size() && asked[c] != ' ';
        digits += isBlank(cells[c]) && !askedFor ? ' ' : hexDigit(cells[c].fg);
    }
    return trimmed(digits);
}

std::string backgroundRow(const Frame& frame, int row) {
    std::string digits;
    for (const Cell& cell : frame.cells[static_cast<std::size_t>(row)]) {
        digits += cell.bg == 0 ? ' ' : hexDigit(cell.bg);
    }
    return trimmed(digits);
}

std::string rowOf(const std::vector<std::string>& rows, int row) {
    // Rows that a snapshot leaves out read as empty, which matches a blank row of the frame.
    return static_cast<std::size_t>(row) < rows.size() ? rows[static_cast<std::size_t>(row)] : "";
}

// The first column (1-based) where two rows differ.
std::size_t firstDifference(std::string_view expected, std::string_view actual) {
    const std::u32string a = codePoints(expected);
    const std::u32string b = codePoints(actual);
    std::size_t column = 0;
    // When one row is the start of the other, the loop stops at the shorter end: "abc" against
    // "abcd" gives column 4.
    while (column < a.size() && column < b.size() && a[column] == b[column]) {
        ++column;
    }
    return column + 1;
}

// One difference: the row and layer, the text above a colour row for
// orientation, both versions and a caret under the first differing column.
void describe(std::ostream& out, int row, std::string_view layer, const std::string& text,
              const std::string& expected, const std::string& actual) {
    out << "row " << row + 1 << ", " << layer << ", from column "
        << firstDifference(expected, actual) << ":\n";
    if (layer != "text") {
        out << "    screen   |" << text << "\n";
    }
    // The caret line starts with 13 blanks and adds the 1-based column, so column 1 puts the caret
    // under the first character after the bar.
    out << "    expected |" << expected << "\n"
        << "    actual   |" << actual << "\n"
        << "             " << std::string(firstDifference(expected, actual), ' ') << "^\n";
}

}  // namespace

// The row counts from 1 here, while the helpers above count from 0.
std::string rowText(const Frame& frame, int row) {
    std::string text;
    for (const Cell& cell : frame.cells[static_cast<std::size_t>(row - 1)]) {
        text += static_cast<char>(cell.ch);
    }
    return trimmed(text);
}

Snapshot parseSnapshot(std::string_view written, bool inlineText) {
    // Just one newline goes at each end; a second one stands for a blank row and is kept.
    if (inlineText && written.starts_with('\n')) {
        written.remove_prefix(1);
    }
    if (written.ends_with('\n')) {
        written.remove_suffix(1);
    }
    Snapshot snapshot;
    // Rows go to the text part until a mark line redirects them; the mark itself is never stored
    // as a row.
    std::vector<std::string>* part = &snapshot.text;
    std::size_t start = 0;
    // With <= the rest after a last newline still counts as a row, even when empty: "a\n" at this
    // point gives "a" and "". After the last row start is size + 1, which ends the loop.
    while (start <= written.size()) {
        std::size_t end = written.find('\n', start);
        if (end == std::string_view::npos) {
            end = written.size();
        }
        const std::string_view line = written.substr(start, end - start);
        if (line == kForegroundMark) {
            snapshot.hasColors = true;
            part = &snapshot.foreground;
        } else if (line == kBackgroundMark) {
            snapshot.hasColors = true;
            part = &snapshot.background;
        } else {
            part->push_back(trimmed(std::string(line)));
        }
        start = end + 1;
    }
    // Black may be written as 0 or as a blank, but backgroundRow writes only blanks. "4400"
    // becomes "44", and the second trim is needed because the zeros turned into trailing blanks.
    for (std::string& row : snapshot.background) {
        std::replace(row.begin(), row.end(), '0', ' ');
        row = trimmed(row);
    }
    return snapshot;
}

// Rows first to last - 1 (0-based) as a snapshot.
std::string writeRows(const Frame& frame, bool colors, int first, int last, bool allRows) {
    std::string out;
    const auto writePart = [&](auto rowText) {
        std::vector<std::string> rows;
        for (int row = first; row < last; ++row) {
            rows.push_back(rowText(row));
        }
        // Only blank rows at the bottom are dropped; those in between hold the later rows in their
        // places.
        while (!allRows && !rows.empty() && rows.back().empty()) {
            rows.pop_back();
        }
        for (const std::string& row : rows) {
            out += row + "\n";
        }
    };
    writePart([&](int row) { return textRow(frame, row); });
    if (colors) {
        out += std::string(kForegroundMark) + "\n";
        // Nothing is asked for here, so blanks get no digit. A digit put under a blank by hand is
        // lost when its golden file is rewritten.
        writePart([&](int row) { return foregroundRow(frame, row, ""); });
        bool anyBackground = false;
        for (int row = first; row < last; ++row) {
            // Without this part the parsed background is empty, which compareScreen reads as black
            // everywhere, so leaving it out loses nothing.
            anyBackground = anyBackground || !backgroundRow(frame, row).empty();
        }
        if (anyBackground) {
            out += std::string(kBackgroundMark) + "\n";
            writePart([&](int row) { return backgroundRow(frame, row); });
        }
    }
    return out;
}

std::string writeSnapshot(const Frame& frame, bool colors, bool allRows) {
    return writeRows(frame, colors, 0, kRows, allRows);
}

::testing::AssertionResult compareScreen(std::string_view shown, std::string_view wanted,
                                         const Frame& frame, const Snapshot& expected,
                                         int firstRow) {
    std::ostringstream out;
    const bool wholeScreen = firstRow == 0;
    const int first = wholeScreen ? 0 : firstRow - 1;
    // The number of text rows alone sets the range: firstRow 20 with three of them gives 19 to 22,
    // which is screen rows 20 to 22.
    const int last = wholeScreen ? kRows : first + static_cast<int>(expected.text.size());
    if (first < 0 || last > kRows) {
        out << "the snapshot's " << expected.text.size() << " text rows from row " << first + 1
            << " do not fit on a screen of " << kRows << " rows\n";
    }
    // A range that does not fit has already written its message, so the check fails even if every
    // row on the screen matches.
    bool same = out.str().empty();
    // The bounds are clamped so that a range that does not fit never indexes outside the frame;
    // the rows that do lie on the screen are still compared.
    for (int row = std::max(first, 0); row < std::min(last, kRows); ++row) {
        const int wantedRow = row - first;
        const std::string text = textRow(frame, row);
        if (rowOf(expected.text, wantedRow) != text) {
            describe(out, row, "text", text, rowOf(expected.text, wantedRow), text);
            same = false;
        }
        if (!expected.hasColors) {
            continue;
        }
        const std::string wantedForeground = rowOf(expected.foreground, wantedRow);
        // The wanted row is passed in because it decides which blanks show their colour.
        const std::string foreground = foregroundRow(frame, row, wantedForeground);
        if (wantedForeground != foreground) {
            describe(out, row, "foreground", text, wantedForeground, foreground);
            same = false;
        }
        const std::string wantedBackground = rowOf(expected.background, wantedRow);
        const std::string background = backgroundRow(frame, row);
        if (wantedBackground != background) {
            describe(out, row, "background", text, wantedBackground, background);
            same = false;
        }
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    // The snapshot shown has colours only if the expected one had. For a range of rows the blank
    // ones at the bottom are kept, so it has as many rows as were compared; for a whole screen
    // they are dropped.
    return ::testing::AssertionFailure()
           << shown << " does not show " << wanted << ".\n"
           << out.str()
           << (wholeScreen ? "The whole screen as a snapshot:\n" : "These rows as a snapshot:\n")
           << writeRows(frame, expected.hasColors, std::max(first, 0),
                        wholeScreen ? kRows : std::clamp(last, 0, kRows), !wholeScreen);
}

::testing::AssertionResult screenMatches(const char* frameExpression,
                                         const char* snapshotExpression, const Frame& frame,
                                         std::string_view snapshot) {
    // An inline snapshot is shown row by row in the message; its expression
    // would only repeat it.
    const std::string_view wanted = std::string_view(snapshotExpression).starts_with("R\"")
                                        ? "the snapshot"
                                        : snapshotExpression;
    return compareScreen(frameExpression, wanted, frame, parseSnapshot(snapshot, true));
}

::testing::AssertionResult rowsMatch(const char* screenExpression, const char* /*rowExpression*/,
                                     const char* snapshotExpression, const Screen& screen,
                                     int firstRow, std::string_view snapshot) {
    const std::string_view wanted = std::string_view(snapshotExpression).starts_with("R\"")
                                        ? "the snapshot"
                                        : snapshotExpression;
    // firstRow limits the check to the snapshot's own rows; 0 would mean the whole screen.
    return compareScreen(screenExpression, wanted, screen.frame(), parseSnapshot(snapshot, true),
                         firstRow);
}

::testing::AssertionResult screenMatches(const char* screenExpression,
                                         const char* snapshotExpression, const Screen& screen,
                                         std::string_view snapshot) {
    // Passing a Frame selects the overload above, and the caller's expressions go along so that
    // the message names them.
    return screenMatches(screenExpression, snapshotExpression, screen.frame(), snapshot);
}

}  // namespace wyrm::testing
