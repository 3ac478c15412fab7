#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/terminal.hpp"
#include "play/play_game.hpp"
#include "recording/recording_reader.hpp"
#include "recording/recording_sink.hpp"

namespace wyrm {

// A game put down, picked up again from its recording, as the terminal's
// --resume and the web page's Continue both do it.
//
// The recording is the save: it is played through once without a terminal,
// to learn where the player left the game (just before the Q, Ctrl-C or cut
// that ended it, or after its last event when it simply stops), and that it
// still plays as recorded. Played again, it hands over to the player there:
// the recording then drops what ended it, marks the break with a resumed
// line, and takes every new key as a recording does.

// Where a checked recording is picked up again.
struct ResumePoint {
    std::uint64_t seed = 0;
    std::uint64_t headerEnd = 0;   // the kept events begin at this byte...
    std::uint64_t keepTo = 0;      // ...and end before this one
    std::size_t eventsBefore = 0;  // events played before the player takes over
};

// Where the player left the game, or the one line that says why it cannot
// be resumed: it does not play as recorded (the reason --verify gives), or
// it is over (the hero died, the mayor ended it).
struct ResumeCheck {
    std::optional<ResumePoint> point{};
    std::string refusal{};
    bool over = false;  // refused because the game came to its end
};

// Plays the recording (its reader just opened) through without a terminal.
// `name` begins the refusal. What the reader throws while it plays is a
// refusal too.
[[nodiscard]] ResumeCheck checkResumable(RecordingReader& reader, const std::string& name);

// Where the game goes on once the player takes over: asked once, with the
// header the continued recording begins with (this version's) and the
// resumed line that marks the break, before any new line is written; the
// kept events go between them.
using CarryOn =
    std::function<RecordingSink&(const std::string& header, const std::string& resumedLine)>;

// Plays the recording (its reader opened again, at its first event) up to
// the point without showing it, then hands the game to the player on the
// terminal, the screen the player last saw first; every key from then on,
// and the end line, go to where carryOn says. Nothing when the game ended
// before it was caught up. Passes on what playGame passes on (the replay
// diverged, the recording cannot be read or written).
[[nodiscard]] std::optional<GameOutcome> playResumed(RecordingReader& reader,
                                                     const ResumePoint& point, Terminal& player,
                                                     const CarryOn& carryOn);

}  // namespace wyrm
