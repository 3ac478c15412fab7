#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wyrm {

// How a typed line becomes a value. Each returns nothing when the line must
// be refused ("Redo from start").

// A text answer: leading blanks skipped; either a quoted text (only blanks
// may follow the closing quote) or the rest of the line without trailing
// spaces, which must hold no comma.
[[nodiscard]] std::optional<std::string> parseTextLine(std::string_view line);

// What a number answer must be, beyond being a number.
enum class NumberRule {
    AnyNumber,         // sign and fraction allowed
    WholeNotNegative,  // 0, 1, 2, ...
};

// A number answer: blanks, an optional sign, digits with an optional
// decimal point, blanks. An empty or blank line is 0. A number too large
// for single precision is refused, and so is one the rule forbids; the rule
// is applied to the number as typed, so a tiny fraction that single
// precision would round away is still a fraction.
[[nodiscard]] std::optional<float> parseNumberLine(std::string_view line,
                                                   NumberRule rule = NumberRule::AnyNumber);

}  // namespace wyrm
