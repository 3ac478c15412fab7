/*
 * Formats a float by letting writeScientific round it once, then rearranging the resulting digits
 * and exponent into plain or exponent notation. Since both notations are built from the same digit
 * string, no second rounding can creep in.
 */
#include "console/number_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/decimal_text.hpp"

namespace wyrm {

namespace {

constexpr int kSignificantDigits = 7;

std::string exponentText(const std::string& digits, int exponent) {
    std::string text(1, digits.front());
    if (digits.size() > 1) {
        text += '.';
        text += digits.substr(1);
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

}  // namespace

std::string numberText(float value) {
    if (value == 0.0F || std::isnan(value)) {
        return " 0 ";
    }
    const std::string sign = value < 0 ? "-" : " ";
    if (std::isinf(value)) {
        return sign + "INF ";
    }

    // Seven significant digits, rounded, as "d.dddddde+xx".
    char scientific[32] = {};
    writeScientific(scientific, sizeof scientific, std::fabs(static_cast<double>(value)),
                    kSignificantDigits - 1);
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, kSignificantDigits - 1);
    // For 1500 the buffer holds "1.500000e+03": six digits start at index 2, the 'e' is at 8, and
    // atoi reads "+03" from index 9.
    const int exponent = std::atoi(scientific + kSignificantDigits + 2);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int count = static_cast<int>(digits.size());

    std::string body;
    if (exponent >= kSignificantDigits) {
        body = exponentText(digits, exponent);
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        // 1500 has digits "15" and whole 4, so two zeros are appended; 12.5 has "125" and whole 2,
        // giving "12" and then ".5".
        body = digits.substr(0, static_cast<std::size_t>(std::min(whole, count)));
        body.append(static_cast<std::size_t>(std::max(0, whole - count)), '0');
        if (count > whole) {
            body += '.';
            body += digits.substr(static_cast<std::size_t>(whole));
        }
    } else {
        const int leadingZeros = -exponent - 1;
        // 0.05 needs one zero and one digit, giving ".05"; 0.01234567 would need eight places, so
        // it becomes "1.234567E-02".
        if (leadingZeros + count > kSignificantDigits) {
            body = exponentText(digits, exponent);
        } else {
            body.assign(1, '.');
            body.append(static_cast<std::size_t>(leadingZeros), '0');
            body += digits;
        }
    }
    return sign + body + " ";
}

}  // namespace wyrm
