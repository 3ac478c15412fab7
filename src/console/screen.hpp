#pragma once

#include <cstdint>
#include <string_view>

#include "platform/frame.hpp"

namespace wyrm {

// The in-memory text screen: the single truth of what the player sees.
// It implements the placement rule, the line end and the scrolling of
// rows 1-24; row 25 is never written.
class Screen {
  public:
    static constexpr int kTextRows = 24;  // rows that are written and scroll
    static constexpr int kPending = 81;   // cursor column after writing column 80

    // Blanks rows 1-24 in the current colours; cursor to 1,1.
    void clear();
    // Blanks all 25 rows in the current colours; cursor to 1,1 (a mode switch).
    void resetMode();
    void setColor(int foreground);
    void setColor(int foreground, int background);
    // Moves the cursor; also ends a pending state.
    void locate(int row, int column);
    // Writes an item by the placement rule: it starts on a new row when it
    // does not fit in the rest of the current one.
    void print(std::string_view item);
    // Writes one character at the cursor (a line end first when pending).
    void putChar(unsigned char ch);
    void lineEnd();

    [[nodiscard]] const Frame& frame() const { return frame_; }
    [[nodiscard]] const Cell& at(int row, int column) const {
        return frame_
            .cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    }
    void setCell(int row, int column, Cell cell) {
        frame_.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
            cell;
    }
    [[nodiscard]] int row() const { return frame_.cursorRow; }
    [[nodiscard]] int column() const { return frame_.cursorColumn; }
    [[nodiscard]] int foreground() const { return foreground_; }
    [[nodiscard]] int background() const { return background_; }
    // How many times rows 1-24 have scrolled; lets the line reader follow
    // its echo when typing scrolls the screen.
    [[nodiscard]] std::uint64_t scrollCount() const { return frame_.scrolls; }
    void setCursorVisible(bool visible) { frame_.cursorVisible = visible; }
    // Names what the picture on the screen shows, for players who cannot see
    // it; the next clear forgets it with the picture.
    void describePicture(std::string_view words) { frame_.picture = words; }
    // The role of what is written from now on (see Role).
    void setRole(Role role) { role_ = role; }
    [[nodiscard]] Role role() const { return role_; }
    // Which place the screen shows, what its keys do and its ways on, in
    // words; the next clear forgets them. Where the hero stands, in words,
    // is kept until it is said again.
    void namePlace(std::string_view place) { frame_.place = place; }
    // The words are those of the keys here, and of a legend drawn next on
    // the cursor's row.
    void describeKeys(std::string_view words) {
        frame_.keyWords = words;
        frame_.rowKeyWords[static_cast<std::size_t>(frame_.cursorRow - 1)] = words;
    }
    void describeExits(std::string_view words) { frame_.exits = words; }
    void describeStatus(std::string_view words) { frame_.status = words; }

  private:
    void blankRow(int row);
    [[nodiscard]] Cell blank() const;

    Frame frame_{};
    int foreground_ = 7;
    int background_ = 0;
    Role role_ = Role::Text;
};

}  // namespace wyrm
