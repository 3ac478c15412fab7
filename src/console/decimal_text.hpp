#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>

#if !defined(__cpp_lib_to_chars)
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace wyrm {

// Decimal text to and from double with a plain point, whatever the player's
// locale says (strtod would take "2.5" as 2 under a German one).
//
// The standard library of the browser build has no floating-point
// to_chars/from_chars yet; there the C functions stand in, which is sound
// because a browser page never leaves the "C" locale.

// Writes value (not negative) as "d.ddde+xx" with `decimals` digits after the
// point into `out`, which must hold at least 32 characters, ending in '\0'.
inline void writeScientific(char* out, std::size_t size, double value, int decimals) {
#if defined(__cpp_lib_to_chars)
    std::to_chars(out, out + size - 1, value, std::chars_format::scientific, decimals);
#else
    std::snprintf(out, size, "%.*e", decimals, value);
#endif
}

// Reads the whole text as a decimal number without exponent, or nothing.
[[nodiscard]] inline std::optional<double> readDecimal(std::string_view text) {
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
#else
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
#endif
    return value;
}

}  // namespace wyrm
