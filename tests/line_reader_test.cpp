// Typing lines: echo, Backspace, refusal and the pauses.
#include <gtest/gtest.h>

#include "platform/key_decoder.hpp"
#include "support/fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::GameFixture;

// Each test queues its keys with type or keys first and then runs one console call, so the script
// must hold every key the call will ask for.
class LineReaderTest : public GameFixture {
  protected:
    // Returns what readLine gave. The assignment happens only when the call comes back, so a
    // script that runs out of keys fails the check and yields an empty string.
    std::string read(std::string_view prompt = "Name: ") {
        std::string value;
        EXPECT_EQ(run([&] { value = console.readLine(prompt); }), Ending::Returned);
        return value;
    }
};

TEST_F(LineReaderTest, EchoesAtTheCursorInTheCurrentColorAndEndsTheLine) {
    console.clearScreen();
    console.setColor(14);
    type("Conan\n");
    EXPECT_EQ(read(), "Conan");
    EXPECT_EQ(rowText(1), "Name: Conan");
    // "Name: " fills columns 1 to 6, so column 7 holds the first typed letter.
    EXPECT_EQ(fgAt(1, 7), 14);
    EXPECT_EQ(console.screen().row(), 2);
    EXPECT_EQ(console.screen().column(), 1);
}

TEST_F(LineReaderTest, ShowsTheCursorOnlyWhileALineIsTyped) {
    console.clearScreen();
    // With no Enter in the script the read stops halfway, which leaves the frame of an unfinished
    // line as the last one presented.
    type("a");
    EXPECT_EQ(run([&] { (void)console.readLine("?"); }), Ending::KeysUsedUp);
    EXPECT_TRUE(terminal.lastPresented().cursorVisible);
    type("\n");
    (void)read();
    console.present();
    EXPECT_FALSE(terminal.lastPresented().cursorVisible);
}

TEST_F(LineReaderTest, BackspaceTakesBackTheLastCharacter) {
    console.clearScreen();
    // Both forms of Backspace delete: the first takes the x, the 0x7F byte takes the o, and "nan"
    // then follows the C.
    keys({"C", "o", "x", key::kBackspace, "\x7f", "n", "a", "n", key::kEnter});
    EXPECT_EQ(read(), "Cnan");
    EXPECT_EQ(rowText(1), "Name: Cnan");
}

TEST_F(LineReaderTest, BackspaceAtAnEmptyLineDoesNothing) {
    console.clearScreen();
    keys({key::kBackspace, "a", key::kEnter});
    EXPECT_EQ(read(), "a");
    EXPECT_EQ(rowText(1), "Name: a");
}

TEST_F(LineReaderTest, EchoWrapsLikePrintedTextAndBackspaceFollowsIt) {
    console.clearScreen();
    console.locate(24, 1);
    // The prompt and 79 x's fill row 24, so y and z wrap to a new row. That wrap scrolls once and
    // Enter scrolls again, which moves the full row from 24 to 22.
    type(std::string(79, 'x') + "yz");
    keys({key::kBackspace, key::kBackspace, "!", key::kEnter});
    EXPECT_EQ(read(">"), std::string(79, 'x') + "!");
    EXPECT_EQ(rowText(22), ">" + std::string(79, 'x')) << "typing at row 24 scrolled the screen";
    EXPECT_EQ(rowText(23), "!");
}

TEST_F(LineReaderTest, KeysTheScreenCannotShowNeverReachTheLine) {
    console.clearScreen();
    keys({"a", "\x1b", key::scan(72), "\t", "\x01", "b", key::kEnter});
    EXPECT_EQ(read(), "ab");
    EXPECT_EQ(rowText(1), "Name: ab");
}

TEST_F(LineReaderTest, ANameKeepsEveryLetterTheScreenCanShow) {
    console.clearScreen();
    // As a UTF-8 terminal sends it: "Zoé Núñez", then Enter.
    KeyDecoder decoder;
    // The literal is split before "ez" because the hex escape would otherwise take the e as one
    // more digit.
    decoder.feed(
        "Zo\xc3\xa9 N\xc3\xba\xc3\xb1"
        "ez\xe2\x82\xac\r");
    while (auto key = decoder.next(kEscapeWait)) {
        keys({*key});
    }
    EXPECT_EQ(read(),
              "Zo\x82 N\xa3\xa4"
              "ez")
        << "in code page 437; the euro sign is none of it";
    EXPECT_EQ(dump().substr(0, dump().find('\n')),
              "Name: Zo\u00e9 N\u00fa\u00f1"
              "ez");
}

TEST_F(LineReaderTest, ALineHoldsAtMostTheLongestLength) {
    console.clearScreen();
    // The letters past the limit are dropped, yet the Enter after them still ends the line.
    type(std::string(300, 'n') + "\n");
    EXPECT_EQ(read("").size(), Console::kLongestLine);
}

TEST_F(LineReaderTest, ARefusedLineShowsABlankRowTheNoticeAndThePromptAgain) {
    console.clearScreen();
    type("a,b\nok\n");
    EXPECT_EQ(read(), "ok");
    EXPECT_EQ(rowText(1), "Name: a,b");
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(rowText(3), "Redo from start");
    EXPECT_EQ(rowText(4), "Name: ok");
}

TEST_F(LineReaderTest, ReadNumberTakesANumberAndRefusesTheRest) {
    console.clearScreen();
    type("12abc\n  25  \n");
    // Neither typed line means -1, so a result that was never assigned would show.
    float value = -1;
    EXPECT_EQ(run([&] { value = console.readNumber("Amount: "); }), Ending::Returned);
    EXPECT_EQ(value, 25.0F);
    EXPECT_EQ(rowText(3), "Redo from start");
}

TEST_F(LineReaderTest, AWholeNumberRuleRefusesNegativeAndFractionalAmounts) {
    console.clearScreen();
    // Each refusal takes three rows: the typed line, a blank one and the notice. The prompts
    // therefore stand on rows 1, 4 and 7.
    type("-100\n2.5\n\n");
    float value = -1;
    EXPECT_EQ(run([&] { value = console.readNumber("Amount: ", NumberRule::WholeNotNegative); }),
              Ending::Returned);
    EXPECT_EQ(value, 0.0F) << "an empty line is 0";
    EXPECT_EQ(rowText(3), "Redo from start");
    EXPECT_EQ(rowText(6), "Redo from start");
    EXPECT_EQ(rowText(7), "Amount:");
}

TEST_F(LineReaderTest, WaitForEnterShowsABlankRowAndTheWhitePrompt) {
    console.clearScreen();
    // The color set here differs from the expected 15, so the prompt must choose its own.
    console.setColor(3);
    type("anything\n");
    EXPECT_EQ(run([&] { console.waitForEnter(); }), Ending::Returned);
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(2), " Press [ENTER].anything");
    EXPECT_EQ(fgAt(2, 2), 15);
}

TEST_F(LineReaderTest, WaitForEnterRepeatsAfterALineWithAComma) {
    console.clearScreen();
    type("a,b\n\n");
    EXPECT_EQ(run([&] { console.waitForEnter(); }), Ending::Returned);
    EXPECT_EQ(rowText(4), "Redo from start");
    EXPECT_EQ(rowText(5), " Press [ENTER].");
}

TEST_F(LineReaderTest, WaitForSpaceIgnoresEveryOtherKey) {
    // "after" is queued as a single key, so exactly one is left once the blank has ended the wait.
    keys({key::kEnter, "q", key::scan(72), " ", "after"});
    EXPECT_EQ(run([&] { console.waitForSpace(); }), Ending::Returned);
    EXPECT_EQ(terminal.keysLeft(), 1U);
}

}  // namespace
}  // namespace wyrm
