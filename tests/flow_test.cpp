// The run from start-up to the farewell, and the introduction.
#include <gtest/gtest.h>

#include "game/flow.hpp"
#include "game/introduction.hpp"
#include "support/fixture.hpp"

namespace wyrm {
namespace {

using testing::Ending;
using testing::GameFixture;

// These tests follow the run from the title through hero creation, the inventory and the
// introduction to the town square. Each one queues just enough keys to stop at the screen it wants
// to read, which then ends the run as KeysUsedUp. Quitting travels as a GameEnded exception, which
// run() turns into an Ending. The introduction and the farewell are also called directly, without
// the screens before them.
class FlowTest : public GameFixture {};

TEST_F(FlowTest, AfterTheTitleTheNamePromptStandsOnBlack) {
    keys({"x", " "});
    EXPECT_EQ(run([&] { runGame(game); }), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(2), "Enter your name adventurer:");
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
            ASSERT_EQ(bgAt(r, c), 0) << r << "," << c;
        }
    }
}

class StartUpTest : public FlowTest {
  protected:
    // The title's space bar, then a Thief named Vela.
    void createThief() {
        // The queued input follows the order in which the run asks for it: title, name, keep,
        // class. The last roll, 222, is the gold.
        keys({" "});
        type("Vela\n");
        rolls({30, 10, 11, 12, 13, 14, 15});
        keys({"k", "4"});
        rolls({222});
    }
};

TEST_F(StartUpTest, TheFinishedHeroIsShownWithTheClassBonus) {
    createThief();
    // Nothing is queued for the inventory, so the run stops with it on the screen.
    EXPECT_EQ(run([&] { runGame(game); }), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), std::string(14, ' ') + "Vela");
    EXPECT_EQ(rowText(6), "     DEX: 14") << "13 rolled, +1 for the Thief";
    EXPECT_EQ(rowText(11), "     Class: Thief");
    EXPECT_EQ(rowText(16), "     Gold :  222");
}

TEST_F(StartUpTest, TheIntroductionFollowsTheInventoryShownOnce) {
    createThief();
    // The inventory passes over Enter and leaves on the space; the introduction then finds no key
    // and stays.
    keys({key::kEnter, " "});
    EXPECT_EQ(run([&] { runGame(game); }), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), std::string(19, ' ') + " Welcome to Veltrane's Wyrmdelve Game");
    EXPECT_EQ(rowText(17), " Press [ENTER].");
}

TEST_F(StartUpTest, QAtTheTownSquareEndsTheWholeRunInTheFarewell) {
    createThief();
    // The first Enter is ignored by the inventory, the space leaves it, the second Enter ends the
    // introduction, and "q" is left for the town square.
    keys({key::kEnter, " ", key::kEnter, "q"});
    // Outside run(), which would draw the farewell on its own way out.
    EXPECT_THROW(runGame(game), GameEnded);
    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_EQ(rowText(2), " Thank You for playing Veltrane's Wyrmdelve Game!!!");
    // Compares what the terminal last received with what the console holds; a farewell drawn but
    // not presented would differ.
    EXPECT_TRUE(terminal.lastPresented().cells == console.screen().frame().cells)
        << "the farewell is shown before the game ends";
}

TEST_F(FlowTest, TheIntroductionRowsAndColors) {
    type("\n");
    EXPECT_EQ(run([&] { showIntroduction(game); }), Ending::Returned);
    const std::string separator = std::string("-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=") +
                                  "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-";
    EXPECT_EQ(rowText(1), std::string(19, ' ') + " Welcome to Veltrane's Wyrmdelve Game");
    EXPECT_EQ(fgAt(1, 21), 2);
    EXPECT_EQ(console.screen().at(2, 28).fg, 10);
    EXPECT_NE(rowText(2), "");
    EXPECT_EQ(rowText(3), separator);
    EXPECT_EQ(rowText(4), "");
    EXPECT_EQ(rowText(5).substr(0, 8), "       Y") << "indented by seven blanks";
    for (int r : {5, 6, 7, 9, 10, 11, 12, 13}) {
        EXPECT_NE(rowText(r), "") << "paragraph row " << r;
        EXPECT_EQ(fgAt(r, 2), 9) << "row " << r;
    }
    EXPECT_EQ(rowText(8), "");
    EXPECT_EQ(rowText(9).substr(0, 2), " T");
    EXPECT_EQ(rowText(11).substr(0, 2), " Y");
    EXPECT_EQ(rowText(14), "");
    EXPECT_EQ(rowText(15), separator);
    EXPECT_EQ(fgAt(15, 1), 5);
    EXPECT_EQ(rowText(16), "");
    EXPECT_EQ(rowText(17), " Press [ENTER].");
    EXPECT_EQ(fgAt(17, 2), 15);
    // Within a paragraph no word is split at the right edge.
    for (int r : {5, 6, 9, 11, 12}) {
        // rowText drops trailing blanks, so the row is padded to 80 to make back() the last
        // column. A word is split when that column and the first one below are both filled.
        // front() needs a non-empty string, and the rows below these five are all paragraph rows.
        const std::string row = rowText(r) + std::string(80 - rowText(r).size(), ' ');
        EXPECT_FALSE(row.back() != ' ' && rowText(r + 1).front() != ' ') << "split after row " << r;
    }
}

TEST_F(FlowTest, TextTypedAtTheIntroductionPauseChangesNothing) {
    type("hello there\n");
    EXPECT_EQ(run([&] { showIntroduction(game); }), Ending::Returned);
    EXPECT_EQ(terminal.keysLeft(), 0U);
}

TEST_F(FlowTest, QuitGameLeavesOnlyTheFarewell) {
    // Gives the screen something to lose, so that the empty row 1 shows it was cleared.
    console.printLine("something on the screen");
    EXPECT_EQ(run([] { quitGame(); }), Ending::GameEnded);
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(2), " Thank You for playing Veltrane's Wyrmdelve Game!!!");
    EXPECT_EQ(fgAt(2, 2), 15);
    for (int r = 3; r <= 25; ++r) {
        EXPECT_EQ(rowText(r), "") << r;
    }
    EXPECT_TRUE(terminal.lastPresented().cells == console.screen().frame().cells)
        << "the farewell is shown before the game ends";
}

}  // namespace
}  // namespace wyrm
