#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wyrm::web_page {

// What the page (web/page.js) does for the game besides the screen and the
// keys: it keeps the recording of the game being played in the browser's
// storage, so a closed tab or a reload loses nothing; it offers the ways to
// go on (a new game, the kept game continued, a recording from the disk
// watched); and it shows what the game has to say about them in one line.
// What goes wrong with the storage (full, refused) the page says itself and
// plays on without keeping: nothing here fails.

// What the player chose.
enum class Start { NewGame, Continue, Watch };

// When the choice is offered.
enum class Moment {
    Loaded,       // the page has just opened: a new game starts unless the kept one can go on
    AfterGame,    // the farewell of a game played: Play again, as ever
    AfterReplay,  // the farewell of a watched recording: the kept game, if it can go on
};

// Offers the ways to go on and waits for the player's choice; Continue is
// offered only when the kept game can go on. A recording the player opens
// meanwhile (or has opened while the last game ran) is chosen at once.
[[nodiscard]] Start offerStart(Moment moment, bool canContinue);

// The recording the page keeps (empty when it keeps none).
[[nodiscard]] std::string keptRecording();

// The recording the player chose to watch, read a part at a time from the
// disk however large it is: up to `room` of its bytes from `offset` on, as
// many as were read (0 at its end), or nothing when the file cannot be
// read, with why in `problem`.
[[nodiscard]] std::optional<std::size_t> readRecordingToWatch(std::uint64_t offset, char* into,
                                                              std::size_t room,
                                                              std::string& problem);

// The kept recording becomes the text; then grows by a line at a time.
void keepAnew(std::string_view text);
void keepLine(std::string_view line);

// One line for the player about the kept game or a recording to watch.
void say(const std::string& line);

// The checksum of the last game's final screen, for the page's tests.
void gameEnded(std::uint32_t finalScreen);

}  // namespace wyrm::web_page
