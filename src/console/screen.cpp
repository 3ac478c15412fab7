/*
 * Keeps the text screen as one frame of cells, with a role for each cell and key words for each
 * row. print decides whether an item starts on a new row, then passes its characters to putChar,
 * which stores them and advances the cursor. Both rely on lineEnd to step down or scroll. The
 * current colours apply to blanked rows as well as to written characters.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace wyrm {

Cell Screen::blank() const {
    return Cell{' ', static_cast<std::uint8_t>(foreground_),
                static_cast<std::uint8_t>(background_)};
}

void Screen::blankRow(int row) {
    auto& cells = frame_.cells[static_cast<std::size_t>(row - 1)];
    std::fill(cells.begin(), cells.end(), blank());
    auto& roles = frame_.roles[static_cast<std::size_t>(row - 1)];
    std::fill(roles.begin(), roles.end(), Role::Text);
    frame_.rowKeyWords[static_cast<std::size_t>(row - 1)].clear();
}

void Screen::clear() {
    for (int r = 1; r <= kTextRows; ++r) {
        blankRow(r);
    }
    frame_.cursorRow = 1;
    frame_.cursorColumn = 1;
    frame_.picture.clear();
    frame_.place.clear();
    frame_.keyWords.clear();
    frame_.exits.clear();
    ++frame_.clears;
}

void Screen::resetMode() {
    clear();
    blankRow(kRows);
}

void Screen::setColor(int foreground) {
    foreground_ = std::clamp(foreground, 0, 15);
}

void Screen::setColor(int foreground, int background) {
    setColor(foreground);
    background_ = std::clamp(background, 0, 7);
}

void Screen::locate(int row, int column) {
    frame_.cursorRow = std::clamp(row, 1, kTextRows);
    frame_.cursorColumn = std::clamp(column, 1, kColumns);
}

void Screen::lineEnd() {
    frame_.cursorColumn = 1;
    if (frame_.cursorRow < kTextRows) {
        ++frame_.cursorRow;
        return;
    }
    // Row 24: rows 1-24 move up one row; row 25 stays where it is.
    std::move(frame_.cells.begin() + 1, frame_.cells.begin() + kTextRows, frame_.cells.begin());
    // Roles and key words move with the cells, so they still belong to the text they describe.
    std::move(frame_.roles.begin() + 1, frame_.roles.begin() + kTextRows, frame_.roles.begin());
    std::move(frame_.rowKeyWords.begin() + 1, frame_.rowKeyWords.begin() + kTextRows,
              frame_.rowKeyWords.begin());
    // The move leaves row 24's old cells in place, so they must be blanked before new text
    // arrives.
    blankRow(kTextRows);
    ++frame_.scrolls;
}

void Screen::putChar(unsigned char ch) {
    // Filling column 80 only leaves the cursor at 81; a full row 24 therefore scrolls when
    // something more is written, not before.
    if (frame_.cursorColumn == kPending) {
        lineEnd();
    }
    setCell(
        frame_.cursorRow, frame_.cursorColumn,
        Cell{ch, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)});
    frame_.roles[static_cast<std::size_t>(frame_.cursorRow - 1)]
                [static_cast<std::size_t>(frame_.cursorColumn - 1)] = role_;
    ++frame_.cursorColumn;
}

void Screen::print(std::string_view item) {
    if (item.empty()) {
        return;
    }
    // At column 75 this is 81 - 75 = 6, so six characters fit and seven go to the next row; when
    // pending it is 0. An item starting in column 1 stays there and wraps through putChar if
    // longer than 80.
    const auto columnsLeft = static_cast<std::size_t>(kPending - frame_.cursorColumn);
    if (frame_.cursorColumn != 1 && item.size() > columnsLeft) {
        lineEnd();
    }
    for (char ch : item) {
        putChar(static_cast<unsigned char>(ch));
    }
}

}  // namespace wyrm
