#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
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
// The spans the game gave a role are told by it: a number with whose it is
// ("Ann: 12 hit points"), the keys legend in words ("Keys: N north, ..."),
// an item of a second column on a line of its own (a row's lines are
// joined by line ends); the title is left out, as it starts its screen.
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
    bool promptEnded = false;  // the prompt's line was ended before the typing
};

// What the player has been told of the screen so far.
struct Told {
    bool begun = false;  // nothing has been told yet
    ToldRows rows{};
    std::uint64_t clears = 0;
    std::uint64_t scrolls = 0;
    std::optional<TypedLine> typing;
    std::string place;              // the place last told
    std::set<std::string> visited;  // the places told before
};

enum class Retelling {
    Changes,     // the rows that changed
    Everything,  // the whole screen again
    AfterKey,    // the rows that changed after a key: something, even if none did
};

// How the player wants to be told.
struct TellingOptions {
    bool keysFirst = false;       // the keys legend first, after the title
    bool brief = false;           // a place told before: its title, ways on and keys
    int width = 0;                // lines wrapped at word boundaries to this; 0: not
    bool promptLineEnds = false;  // a prompt ends its line (the output is no terminal)
    std::string helpLine;         // told after the help on commands, if any
    bool unicode = false;         // UTF-8 for an accented name, else ASCII stand-ins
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
// A new place (a screen cleared that is not the place told before) starts
// with its title in words, or "----" for a screen without one, and is told
// whole; a place drawn again is told from what changed. After a key that
// changed nothing, one line says so with the keys; after a key that drew
// the same place again as it was, its prompt and keys are told again.
[[nodiscard]] Telling tell(const Told& before, const Frame& frame, Retelling retelling,
                           const TellingOptions& options = {});

// What was told of the screen, written out: the characters of code page
// 437's upper half (an accented name) in UTF-8, or as their ASCII stand-ins.
// What tell() gives is written out already; what else comes from what was
// told (an echo, whereabouts, the end of an open line) is not.
[[nodiscard]] std::string shownAs(std::string_view told, bool unicode);

// Where the hero is: the place's title, its ways on and the hero's figures,
// as one line (without its line end); empty for a screen without them.
[[nodiscard]] std::string whereaboutsLine(const Frame& frame);

// The text broken at word boundaries into lines of at most `width`
// characters (a longer word stands alone); 0 leaves it as it is.
[[nodiscard]] std::string wrapped(std::string_view text, int width);

// How an echo shows a character taken back: rubbed out ("\b \b"), or not
// at all, for a reader that only follows what is added.
enum class Rubbing { Out, Left };

// What to write to echo a line being typed after its prompt, left open: the
// characters typed since the last echo, after the rubbing out of those
// taken back. Nothing where the prompt's line was ended.
[[nodiscard]] std::string echoTyping(Told& told, Rubbing rubbing);

// The terminal has echoed the typed line and the end of its line itself.
void typedLineEchoed(Told& told, std::string_view line);

// Ends a line left open (a prompt whose answer never came): the text to write.
[[nodiscard]] std::string endOpenLine(Told& told);

}  // namespace wyrm
