#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "play/resumed_play.hpp"
#include "recording/recording_sink.hpp"

namespace wyrm {

// The recording of the game being played, kept in the browser's storage as
// a recording file is written: the page stores every line as it comes. The
// storage's own failures are the page's to tell; this sink never throws.
class KeptRecording : public RecordingSink {
  public:
    // The kept recording becomes the text (a new game's header, or a game
    // continued), in one step.
    void startWith(std::string_view text);
    void writeLine(std::string_view line) override;
};

// A game the page keeps, as it was found.
struct KeptGame {
    std::string text;
    std::optional<ResumePoint> point;  // where it goes on, when it can
};

// Looks at a game the page keeps (by its place in the page's list): played
// through without a screen, to learn whether and where it can go on, and
// tells the page what it found. A game that does not play as recorded (a
// damaged store, a change of the rules) the page tells the player in one
// line; one that came to its end is not offered.
[[nodiscard]] KeptGame lookAtKeptGame(int game);

// The page's name for its kept game, in what the player is told.
inline constexpr std::string_view kKeptGameName = "the game kept in this browser";

}  // namespace wyrm
