#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

// The words recording lines are made of, shared by their writer and reader.
namespace wyrm::recording_words {

// A byte a recording line may hold besides the space between its words.
inline bool isGraphic(char c) {
    return c > ' ' && c < '\x7f';
}

inline bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Decimal digits only: no sign, no spaces, nothing after them.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view word) {
    if (word.empty() ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// A screen checksum: eight lower-case hex digits.
inline std::optional<std::uint32_t> checksumWord(std::string_view word) {
    if (word.size() != 8 || !std::all_of(word.begin(), word.end(), isHexDigit)) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return value;
}

inline std::string hexWord(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

}  // namespace wyrm::recording_words
