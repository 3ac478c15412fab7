// How typed lines and keys become names, numbers and commands.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "console/command_key.hpp"
#include "console/line_parser.hpp"
#include "console/number_text.hpp"

namespace wyrm {
namespace {

TEST(ParseTextLine, AcceptedLines) {
    struct Case {
        const char* line;
        const char* value;
    };
    const Case cases[] = {
        {"", ""},
        {"Conan", "Conan"},
        {"   Conan  ", "Conan"},
        {"\tConan", "Conan"},
        {"Sir Conan", "Sir Conan"},
        {"\"Conan, the Bold\"", "Conan, the Bold"},
        {"  \"quoted\"   ", "quoted"},
        {"\"open quote, no close", "open quote, no close"},
        {"\"\"", ""},
    };
    for (const Case& c : cases) {
        const auto value = parseTextLine(c.line);
        ASSERT_TRUE(value.has_value()) << c.line;
        EXPECT_EQ(*value, c.value) << c.line;
    }
}

TEST(ParseTextLine, RefusedLines) {
    for (const char* line : {"Conan, the Bold", ",", "\"quoted\" tail", "\"a\"b"}) {
        EXPECT_FALSE(parseTextLine(line).has_value()) << line;
    }
}

TEST(ParseNumberLine, AcceptedLines) {
    struct Case {
        const char* line;
        float value;
    };
    const Case cases[] = {
        {"", 0.0F},    {"   ", 0.0F}, {"25", 25.0F}, {"  25  ", 25.0F},
        {"-5", -5.0F}, {"+7", 7.0F},  {"2.5", 2.5F}, {".5", 0.5F},
        {"3.", 3.0F},  {"-0", 0.0F},  {"007", 7.0F}, {"\t80", 80.0F},
    };
    for (const Case& c : cases) {
        const auto value = parseNumberLine(c.line);
        ASSERT_TRUE(value.has_value()) << c.line;
        EXPECT_EQ(*value, c.value) << c.line;
        EXPECT_FALSE(std::signbit(*value) && *value == 0.0F) << "no negative zero: " << c.line;
    }
}

TEST(ParseNumberLine, RefusedLines) {
    const std::string fortyDigits(40, '9');
    for (const std::string line : {"abc", "12abc", "1 2", "-", ".", "+-1", "1e5", "1,000", "--5",
                                   "1..2", fortyDigits.c_str()}) {
        EXPECT_FALSE(parseNumberLine(line).has_value()) << line;
    }
}

TEST(ParseNumberLine, TheWholeNumberRuleLooksAtTheNumberAsTyped) {
    struct Case {
        const char* line;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"", 0.0F},
        {"0", 0.0F},
        {"-0", 0.0F},
        {"80", 80.0F},
        {"50.", 50.0F},
        {"+5", 5.0F},
        {"-100", std::nullopt},
        {"2.5", std::nullopt},
        {"-0.5", std::nullopt},
        // Fractions that single precision would round to a whole number.
        {"5.00000001", std::nullopt},
        {"0.99999999", std::nullopt},
        // ... and that even double precision would.
        {"3.99999999999999999999", std::nullopt},
        {"0.00000000000000000001", std::nullopt},
        {"4.00000000000000000000", 4.0F},
        {"-0.000", 0.0F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseNumberLine(c.line, NumberRule::WholeNotNegative), c.value) << c.line;
    }
}

// The game runs under the player's locale (set for the terminal's
// characters); a German one writes a decimal comma, a Turkish one folds "i"
// to a dotted capital, a Pashto one writes a two-byte decimal point. None may
// change what a typed line or a key means, nor how a number is written.
TEST(PlayersLocale, ChangesNeitherNumbersNorCommandKeys) {
    // The build compiles them where it can; the machine's own are tried too.
    setenv("LOCPATH", WYRMDELVE_TEST_LOCALES, 1);
    const char* const locales[] = {"de_DE.UTF-8", "de_DE.utf8",  "tr_TR.UTF-8",
                                   "tr_TR.utf8",  "ps_AF.UTF-8", "ps_AF.utf8"};
    int tried = 0;
    for (const char* name : locales) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            continue;
        }
        ++tried;
        EXPECT_EQ(parseNumberLine("2.5"), 2.5F) << name;
        EXPECT_EQ(parseNumberLine("5.00000001", NumberRule::WholeNotNegative), std::nullopt)
            << name;
        EXPECT_EQ(commandKey("i"), 'I') << name;
        EXPECT_EQ(numberText(15), " 15 ") << name;
        EXPECT_EQ(numberText(-3), "-3 ") << name;
        EXPECT_EQ(numberText(0.5F), " .5 ") << name;
        EXPECT_EQ(numberText(12345678), " 1.234568E+07 ") << name;
    }
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (tried == 0) {
        GTEST_SKIP() << "no German, Turkish or Pashto locale on this machine";
    }
}

TEST(CommandKey, LettersInEitherCaseOthersAsTheyAreKeysWithoutACharacterNever) {
    EXPECT_EQ(commandKey("n"), 'N');
    EXPECT_EQ(commandKey("N"), 'N');
    EXPECT_EQ(commandKey("z"), 'Z');
    EXPECT_EQ(commandKey("7"), '7');
    EXPECT_EQ(commandKey(" "), ' ');
    EXPECT_EQ(commandKey(std::string("\0H", 2)), 0) << "Up, scan code 72";
    EXPECT_EQ(commandKey(""), 0);
}

}  // namespace
}  // namespace wyrm
