// How numbers are printed.
#include <gtest/gtest.h>

#include "console/number_text.hpp"

namespace wyrm {
namespace {

TEST(NumberText, TableOfValues) {
    struct Case {
        float value;
        const char* text;
    };
    // A number that is not negative has a blank in the place of the minus sign, and a blank
    // follows every number. At most seven digits are kept, so 12345678 is rounded to 1.234568E+07,
    // while 9999999 still fits and is written plainly.
    const Case cases[] = {
        {0.0F, " 0 "},
        {-0.0F, " 0 "},
        {15.0F, " 15 "},
        {-3.0F, "-3 "},
        {1234567.0F, " 1234567 "},
        {9999999.0F, " 9999999 "},
        {12345678.0F, " 1.234568E+07 "},
        {100000000.0F, " 1E+08 "},
        {0.5F, " .5 "},
        {-0.5F, "-.5 "},
        {179.5F, " 179.5 "},
        {2.25F, " 2.25 "},
        {0.0000001F, " .0000001 "},
        {0.00000001F, " 1E-08 "},
        {0.00000012F, " 1.2E-07 "},
        {1.0F / 3.0F, " .3333333 "},
        {-2000.0F, "-2000 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
    }
}

}  // namespace
}  // namespace wyrm
