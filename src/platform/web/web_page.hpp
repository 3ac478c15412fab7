#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wyrm::web_page {

// What the page (web/page.js) does for the game besides the screen and the
// keys: it keeps the recordings of the games played in the browser's
// storage (the newest few, each in a place of its own), so a closed tab or
// a reload loses nothing; it lets one tab at a time play a kept game; it
// offers the ways to go on (a new game, a kept game continued or taken over
// from another tab, a recording from the disk watched); and it shows what
// the game has to say about them in one line. What goes wrong with the
// storage (full, refused) the page says itself and plays on without
// keeping: nothing here fails.

// What the player chose.
enum class Start {
    NewGame,
    Continue,  // the kept game the choice names, this tab's alone now
    Watch,
    LookAgain,  // the kept games changed (another tab took this one): offer them again
};

struct Choice {
    Start start = Start::NewGame;
    int game = 0;  // the kept game to continue, by its place in the page's list
};

// When the choice is offered.
enum class Moment {
    Loaded,       // the page has just opened: a new game starts unless a kept one can go on
    AfterGame,    // the farewell of a game played: Play again, as ever
    AfterReplay,  // after a watched recording (or a change of the kept games): the kept ones
};

// How a kept game was found when the game played it through.
enum class Kept {
    CanGoOn,
    Over,     // it came to its end (the hero died, the mayor ended it)
    Damaged,  // it does not play as recorded; the reason says why
};

// Offers the ways to go on and waits for the player's choice; a kept game
// is offered to continue only when it was judged able to go on. A recording
// the player opens meanwhile (or has opened while the last game ran) is
// chosen at once.
[[nodiscard]] Choice offerStart(Moment moment);

// The games the page keeps, newest first, as it finds them now; their
// recordings by their place in that list; and what the game found each
// to be. A game chosen to continue is read again when the choice is made.
[[nodiscard]] int keptGameCount();
[[nodiscard]] std::string keptRecording(int game);
void judged(int game, Kept kept, const std::string& reason);

// The recording the player chose to watch, read a part at a time from the
// disk however large it is: up to `room` of its bytes from `offset` on, as
// many as were read (0 at its end), or nothing when the file cannot be
// read, with why in `problem`.
[[nodiscard]] std::optional<std::size_t> readRecordingToWatch(std::uint64_t offset, char* into,
                                                              std::size_t room,
                                                              std::string& problem);

// The recording of the game being played becomes the text; then grows by a
// line at a time.
void keepAnew(std::string_view text);
void keepLine(std::string_view line);

// One line for the player about the kept games or a recording to watch.
void say(const std::string& line);

// The game played or watched has ended, with this final screen's checksum
// (for the page's tests), and came to its end or not.
void gameEnded(std::uint32_t finalScreen, bool over);

}  // namespace wyrm::web_page
