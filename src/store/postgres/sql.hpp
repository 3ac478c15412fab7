#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wyrm {

// The text of one SQL statement. Its constructor runs at compile time only,
// so a statement is always a literal written here: nothing a player, a
// recording or a host sends can become part of one. What varies travels
// beside it as parameters ($1, $2...), which the server never reads as SQL.
class Sql {
  public:
    // NOLINTNEXTLINE(google-explicit-constructor): a literal is a statement
    consteval Sql(const char* text) : text_(text) {}

    [[nodiscard]] const char* text() const { return text_; }

  private:
    const char* text_;
};

// One parameter of a statement, sent as text (the server casts it to the
// column's type) or as SQL's NULL.
class SqlValue {
  public:
    // NOLINTBEGIN(google-explicit-constructor): values read as they are written
    SqlValue(std::string_view text) : text_(std::string(text)) {}
    SqlValue(const char* text) : text_(std::string(text)) {}
    SqlValue(const std::string& text) : text_(text) {}
    template <std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) SqlValue(Number number)
        : text_(std::to_string(number)) {}
    SqlValue(std::nullopt_t /*null*/) {}
    // NOLINTEND(google-explicit-constructor)

    // Null for SQL's NULL; otherwise the value's text, which lives as long
    // as this value.
    [[nodiscard]] const char* textOrNull() const { return text_ ? text_->c_str() : nullptr; }

  private:
    std::optional<std::string> text_;
};

}  // namespace wyrm
