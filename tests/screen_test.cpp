// The placement rule, line ends and scrolling of the text screen.
#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "support/fixture.hpp"

namespace wyrm {
namespace {

using testing::GameFixture;

// Writes through the fixture's console and reads the result back cell by cell or from the screen's
// own cursor. Rows and columns count from 1. Each console test first clears the screen or sets its
// mode, colours or cursor, so what it checks starts from a known state. The last test leaves the
// console out and drives a bare Screen, whose frame carries running counts.
class ScreenTest : public GameFixture {};

TEST_F(ScreenTest, EightyCharactersFromColumnOneFillOneRowWithoutABlankRow) {
    console.clearScreen();
    console.printLine(std::string(80, 'x'));
    console.printLine("next");
    EXPECT_EQ(rowText(1), std::string(80, 'x'));
    EXPECT_EQ(rowText(2), "next");
}

TEST_F(ScreenTest, AnItemThatDoesNotFitStartsOnTheNextRow) {
    struct Case {
        int column;
        int expectedRow;
        int expectedColumn;
    };
    // Twenty characters from column 70 would end at 89, past column 80, so they move down whole;
    // from 61 they end exactly at 80 and stay.
    for (const Case& c : {Case{70, 2, 1}, Case{61, 1, 61}, Case{1, 1, 1}}) {
        console.clearScreen();
        console.locate(1, c.column);
        console.printInline(std::string(20, 'a'));
        EXPECT_EQ(console.screen().at(c.expectedRow, c.expectedColumn).ch, 'a') << c.column;
        EXPECT_EQ(console.screen().at(c.expectedRow, c.expectedColumn + 19).ch, 'a') << c.column;
    }
}

TEST_F(ScreenTest, ALongTextContinuesOnTheFollowingRows) {
    console.clearScreen();
    // No row can hold 100 characters, so the text is split after 80 and the other 20 leave the
    // cursor at column 21.
    console.printInline(std::string(100, 'b'));
    EXPECT_EQ(rowText(1), std::string(80, 'b'));
    EXPECT_EQ(rowText(2), std::string(20, 'b'));
    EXPECT_EQ(console.screen().column(), 21);
}

TEST_F(ScreenTest, TheBlessingExampleMovesTheLastTextToTheNextRow) {
    console.clearScreen();
    // This text takes 53 columns and " 23" three more; the closing 29 would end at column 85 or
    // beyond.
    console.printInline(" You are blessed my son, your hit points now show HP:");
    console.printNumber(23);
    console.printLine("  May god speed in thy quest.");
    EXPECT_EQ(rowText(1), " You are blessed my son, your hit points now show HP: 23");
    EXPECT_EQ(rowText(2), "  May god speed in thy quest.");
}

TEST_F(ScreenTest, ANumberThatDoesNotFitStartsOnTheNextRow) {
    console.clearScreen();
    console.locate(1, 78);
    // The visible " 15" would just fill columns 78 to 80, yet it must move, so the width tested is
    // larger than those three characters.
    console.printNumber(15);
    EXPECT_EQ(rowText(2), " 15");
}

TEST_F(ScreenTest, PendingColumnWaitsForTheNextCharacter) {
    console.clearScreen();
    console.locate(3, 76);
    // The five characters fill columns 76 to 80. The cursor then rests at 81 instead of wrapping,
    // so the line end goes to row 4 and not to row 5.
    console.printInline("12345");
    EXPECT_EQ(console.screen().row(), 3);
    EXPECT_EQ(console.screen().column(), 81);
    console.lineEnd();
    EXPECT_EQ(console.screen().row(), 4);
    EXPECT_EQ(console.screen().column(), 1);
}

TEST_F(ScreenTest, LineEndOnRowTwentyFourScrollsRowsOneToTwentyFourOnly) {
    console.setColor(7, 0);
    console.initScreen();
    console.printLine("first");
    console.setColor(3, 1);
    console.locate(24, 1);
    // The line end scrolls "last" up to row 23 and "first" off the top.
    console.printLine("last");
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(23), "last");
    EXPECT_EQ(rowText(24), "");
    EXPECT_EQ(bgAt(24, 1), 1) << "the new row is blank in the current colours";
    EXPECT_EQ(rowText(25), "");
    EXPECT_EQ(bgAt(25, 1), 0) << "row 25 never moves";
    EXPECT_EQ(console.screen().row(), 24);
}

TEST_F(ScreenTest, ColorsApplyToWhatIsWrittenNext) {
    console.clearScreen();
    console.setColor(14, 6);
    console.printInline("a");
    console.setColor(2);
    console.printInline("b");
    EXPECT_EQ(fgAt(1, 1), 14);
    EXPECT_EQ(bgAt(1, 1), 6);
    EXPECT_EQ(fgAt(1, 2), 2);
    EXPECT_EQ(bgAt(1, 2), 6) << "one argument keeps the background";
}

TEST_F(ScreenTest, ClearScreenBlanksInTheCurrentColorsAndHomesTheCursor) {
    console.locate(5, 5);
    console.setColor(15, 4);
    console.clearScreen();
    EXPECT_EQ(bgAt(24, 80), 4);
    EXPECT_EQ(console.screen().row(), 1);
    EXPECT_EQ(console.screen().column(), 1);
}

}  // namespace
}  // namespace wyrm

namespace wyrm {
namespace {

// A backend that tells the screen in words follows clears and scrolls by
// the frame's counts of them; neither shows on the screen.
TEST(ScreenCounts, EveryClearAndEveryScrollIsCounted) {
    Screen screen;
    const Frame before = screen.frame();
    screen.clear();
    screen.resetMode();
    EXPECT_EQ(screen.frame().clears, before.clears + 2);
    // The cursor stays on row 24 after a scroll, so both line ends count.
    screen.locate(24, 1);
    screen.lineEnd();
    screen.lineEnd();
    EXPECT_EQ(screen.frame().scrolls, before.scrolls + 2);
    EXPECT_EQ(screen.scrollCount(), screen.frame().scrolls);
    screen.locate(3, 1);
    screen.lineEnd();
    EXPECT_EQ(screen.frame().scrolls, before.scrolls + 2)
        << "a line end above row 24 scrolls nothing";
}

}  // namespace
}  // namespace wyrm
