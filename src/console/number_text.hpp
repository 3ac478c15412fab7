#pragma once

#include <string>

namespace wyrm {

// The text a number is printed as: a sign place (blank or minus), the
// digits (at most seven significant ones, no leading zero before a point),
// and one trailing blank. Exponent notation ("1.5E+08") past seven digits
// before the point or seven places after it.
[[nodiscard]] std::string numberText(float value);

}  // namespace wyrm
