#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/frame.hpp"

namespace wyrm {

// The code page 437 characters the game draws beyond plain ASCII.
namespace cp437 {
inline constexpr std::uint8_t kLightShade = 176;
inline constexpr std::uint8_t kMediumShade = 177;
inline constexpr std::uint8_t kDarkShade = 178;
inline constexpr std::uint8_t kCross = 197;
inline constexpr std::uint8_t kFullBlock = 219;
}  // namespace cp437

// The Unicode character a code page 437 character shows as: printable ASCII
// and the whole upper half (the accented letters a player may type into a
// name, and the blocks and lines the game draws); the control characters'
// pictures, which the game never draws, show as '?'.
[[nodiscard]] char32_t unicodeFor(std::uint8_t ch);
// The code page 437 character that shows as the Unicode one, if the screen
// can show it at all.
[[nodiscard]] std::optional<std::uint8_t> cp437For(char32_t c);
// A plain ASCII stand-in, for terminals that cannot show the Unicode one.
[[nodiscard]] char asciiFor(std::uint8_t ch);
// Appends the character in UTF-8 (the game's characters all fit in three bytes).
void appendUtf8(std::string& out, char32_t c);
// How a terminal is told the colours of text written to it plainly.
struct ColorCodes {
    std::function<std::string(std::uint8_t fg, std::uint8_t bg)> start;
    std::string reset;
};

// The rows of a frame as text, trailing blanks and blank rows dropped: UTF-8,
// or with the ASCII stand-ins where the terminal cannot show Unicode. With
// colour codes, each run of text starts in its colours and ends with the
// reset, so blanks before text and at the ends of rows stay in the
// terminal's own colours.
[[nodiscard]] std::string frameText(const Frame& frame, bool unicode = true,
                                    const ColorCodes* codes = nullptr);

}  // namespace wyrm
