#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame.hpp"

namespace wyrm {

// A recorded game is text, one line each:
//
//   wyrmdelve-recording 1            the format and its version
//   game 0.1.0                       the version of the game that recorded it
//   seed 1234                        the seed the dice followed
//   key 250 n 1f0c33a2               a key: milliseconds since the previous
//                                    event, the key's text, and the checksum
//                                    of the screen the player saw as it came
//   interrupt 800 5ab2e017           Ctrl-C (the game then ends as by Q)
//   cut 120 77c10a9e                 the game was cut off (a hang-up, a
//                                    termination, the terminal gone)
//   resumed 5ab2e017                 the game was put down here and picked
//                                    up again (--resume) on this screen
//   end 0a1b2c3d                     the checksum of the final screen
//
// A recording cut short (a crash, a power cut) simply has no end line. A
// game put down by Q, Ctrl-C or a cut is continued by dropping that last
// event and going on after a resumed line, so the file stays one game.
// Version 1 is version 2 without resumed lines; both are read.
inline constexpr int kRecordingFormat = 2;
inline constexpr int kOldestRecordingFormat = 1;
inline constexpr std::string_view kRecordingMagic = "wyrmdelve-recording";
// A recording read as a stream (every file the game reads, in the terminal
// or the web page) may be of any length; the one the web page keeps whole
// in the browser's storage, which holds a few megabytes, is bounded.
inline constexpr std::size_t kLargestRecording = 64U << 20U;  // bytes
inline constexpr std::uint32_t kLongestGap = 86'400'000;      // a day, in milliseconds

// What a recording line says happened.
enum class RecordedKind { Key, Interrupt, Cut, Resumed };

struct RecordedEvent {
    RecordedKind kind = RecordedKind::Key;
    std::uint32_t millis = 0;  // since the previous event
    std::string key{};         // the key text, for a key
    std::uint32_t screen = 0;  // checksum of the screen shown at that moment
    std::size_t line = 0;      // where it stands in the file, for messages
    std::uint64_t offset = 0;  // the byte its line begins at
};

struct Recording {
    std::string gameVersion;
    std::uint64_t seed = 0;
    std::vector<RecordedEvent> events;
    std::optional<std::uint32_t> finalScreen;  // none when the recording was cut short
    // How many of the events are keys (what a player would count).
    [[nodiscard]] std::size_t keyCount() const;
};

// Thrown for a file that is no sound recording; the message is one line.
class BadRecording : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws BadRecording for a recording too large to be held in memory.
void requireRecordingSize(std::uint64_t bytes);

// Reads a whole recording into memory (tests and tools; games are replayed
// as a stream); throws BadRecording naming the first fault.
[[nodiscard]] Recording parseRecording(std::string_view text);

// The lines a recording is written with, each ending with a newline.
[[nodiscard]] std::string recordingHeader(std::string_view gameVersion, std::uint64_t seed);
[[nodiscard]] std::string eventLine(const RecordedEvent& event);
[[nodiscard]] std::string endLine(std::uint32_t finalScreen);
// A resumed line: where a game put down was picked up again, on that screen.
[[nodiscard]] std::string resumedLine(std::uint32_t screen);

// A key text as one word of a recording line, and back: a printable
// character stands for itself, a few keys by name (Space, Enter, Escape,
// Backspace, Tab), a key without a character as scan:72, anything else as
// hex:c3a9. keyFromWord gives nothing for a word that is none of these.
[[nodiscard]] std::string keyWord(std::string_view key);
[[nodiscard]] std::optional<std::string> keyFromWord(std::string_view word);

// A checksum of what the screen shows (cells, colours, cursor).
[[nodiscard]] std::uint32_t frameChecksum(const Frame& frame);

}  // namespace wyrm
