#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/frame.hpp"

// The screen told as lines of plain text, for screen readers, braille lines,
// serial consoles and scripts: what a player who cannot see the screen is
// told each time the game shows it.
namespace wyrm {

// The line that starts a new screen.
inline constexpr std::string_view kNewScreenLine = "----";

// The screen's rows as they are told: each row's text without the blanks
// around it, a rule across the screen as a blank row; the picture, if any,
// as one line on its first row and nothing on its other rows (nullopt).
using ToldRows = std::array<std::optional<std::string>, kRows>;
[[nodiscard]] ToldRows toldRows(const Frame& frame);

// A line being typed: its row, what has been written of it so far (the
// prompt, and the typed text once the terminal has echoed it), whether that
// writing still waits for the end of its line, and the row as the game last
// showed it (with the typing so far).
struct TypedLine {
    int row = 1;
    std::string written;
    bool open = true;
    std::string shown;
};

// What the player has been told of the screen so far.
struct Told {
    bool begun = false;  // nothing has been told yet
    ToldRows rows{};
    std::uint64_t clears = 0;
    std::uint64_t scrolls = 0;
    std::optional<TypedLine> typing;
};

enum class Retelling {
    Changes,     // the rows that changed
    Everything,  // the whole screen again
};

struct Telling {
    std::string text;  // to write as it is: lines ending in '\n', or a prompt
    Told told;         // what the player has been told after it
};

// What to tell of the frame after what was told before: the rows that
// changed, from the top, following any scrolling; after the new-screen line
// when the screen was cleared meanwhile (a row that stands as it stood is
// not told again even then, and a screen that only lost rows tells
// nothing). The first screen, and a screen told again when
// asked for, are told whole. Runs of blank rows are one blank line, and none
// leads or trails. A frame that waits for a typed line
// (its cursor shows) ends with the prompt, on a line left open for the
// typing; the line is finished when the typing ends.
[[nodiscard]] Telling tell(const Told& before, const Frame& frame, Retelling retelling);

// The terminal has echoed the typed line and the end of its line itself.
void typedLineEchoed(Told& told, std::string_view line);

// Ends a line left open (a prompt whose answer never came): the text to write.
[[nodiscard]] std::string endOpenLine(Told& told);

}  // namespace wyrm
