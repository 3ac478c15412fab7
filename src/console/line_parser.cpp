/*
 * Turns a line the player typed into a text or a number, or into nothing when the line must be
 * refused. Both parsers step over leading blanks with an index and keep no state between calls.
 * The number parser checks the shape itself, converts through readDecimal, and applies the rule to
 * the typed digits rather than to the converted value.
 */
#include "console/line_parser.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "console/decimal_text.hpp"

namespace wyrm {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && isBlank(line[at])) {
        ++at;
    }
    return at;
}

// Judged on the digits as typed: a double would round "3.99999999999999999999"
// up to 4, and a whole number must not be made of a fraction. A minus sign
// before nothing but zeros is still zero.
bool isWholeNotNegative(std::string_view number) {
    const std::size_t point = number.find('.');
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    const auto allZeros = [](std::string_view digits) {
        return digits.find_first_not_of('0') == std::string_view::npos;
    };
    if (!allZeros(fraction)) {
        return false;
    }
    // Without a point, find gives npos and the count npos - 1 still reaches the end, so "-5" is
    // judged on "5" and refused. In "-0.0" the point is at 2, and the single "0" before it passes.
    return !number.starts_with('-') || allZeros(number.substr(1, point - 1));
}

}  // namespace

std::optional<std::string> parseTextLine(std::string_view line) {
    std::size_t at = skipBlanks(line, 0);
    if (at < line.size() && line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos) {
            // An unclosed quote takes the rest of the line as it stands, commas and trailing
            // blanks included.
            return std::string(line.substr(at + 1));
        }
        if (skipBlanks(line, close + 1) != line.size()) {
            return std::nullopt;
        }
        return std::string(line.substr(at + 1, close - at - 1));
    }
    std::string_view rest = line.substr(at);
    while (!rest.empty() && rest.back() == ' ') {
        rest.remove_suffix(1);
    }
    if (rest.find(',') != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(rest);
}

std::optional<float> parseNumberLine(std::string_view line, NumberRule rule) {
    std::size_t at = skipBlanks(line, 0);
    if (at == line.size()) {
        return 0.0F;
    }
    const std::size_t start = at;
    if (line[at] == '+' || line[at] == '-') {
        ++at;
    }
    std::size_t digits = 0;
    while (at < line.size() && isDigit(line[at])) {
        ++at;
        ++digits;
    }
    if (at < line.size() && line[at] == '.') {
        ++at;
        while (at < line.size() && isDigit(line[at])) {
            ++at;
            ++digits;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "-" and "." are
    // refused.
    if (digits == 0 || skipBlanks(line, at) != line.size()) {
        return std::nullopt;
    }
    std::string_view number = line.substr(start, at - start);
    // std::from_chars accepts a minus sign but no plus sign.
    if (number.front() == '+') {
        number.remove_prefix(1);
    }
    const std::optional<double> read = readDecimal(number);
    // This must come before the cast to float below: converting a double beyond float's range is
    // undefined.
    if (!read || !std::isfinite(*read) || std::fabs(*read) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    const double value = *read;
    if (rule == NumberRule::WholeNotNegative && !isWholeNotNegative(number)) {
        return std::nullopt;
    }
    const auto result = static_cast<float>(value);
    return result == 0.0F ? 0.0F : result;  // no negative zero
}

}  // namespace wyrm
