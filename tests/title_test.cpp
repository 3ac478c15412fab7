// The animated gatehouse title screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/title.hpp"
#include "platform/cp437.hpp"
#include "support/fixture.hpp"
#include "support/watched_terminal.hpp"

namespace wyrm {
namespace {

using namespace std::chrono_literals;
using testing::Ending;
using testing::GameFixture;

// Cells of the picture (the block characters) in a frame.
int pictureCells(const Frame& frame) {
    int count = 0;
    for (const auto& row : frame.cells) {
        // Code page 437 keeps its ASCII letters, digits and spaces below 128, so the title's words
        // and the blank cells add nothing here; shades, full blocks and the portcullis crosses do.
        // count_if returns a signed difference type, hence the cast.
        count += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](const Cell& cell) { return cell.ch >= 128; }));
    }
    return count;
}

class TitleTest : public GameFixture {
  protected:
    // Runs the screen on the fixture's own console and tells how it ended: KeysUsedUp when it was
    // still waiting for a key, Returned when a key let it go.
    Ending title() {
        return run([&] { showTitleScreen(game); });
    }
};

TEST_F(TitleTest, TheFinishedScreenStandsOneRowHigherThanDrawn) {
    // No key is queued, so the run stops at the wait for the space bar and leaves the finished
    // screen to be looked at.
    EXPECT_EQ(title(), Ending::KeysUsedUp);
    EXPECT_GOLDEN(console.screen(), "title");
    EXPECT_EQ(rowText(1), "");
    // 27 blanks and the text's own leading space fill columns 1 to 28, so the V stands in column
    // 29, the cell whose color is checked next.
    EXPECT_EQ(rowText(2), std::string(27, ' ') + " Veltrane's");
    EXPECT_EQ(fgAt(2, 29), 4);
    EXPECT_EQ(rowText(3), "");
    EXPECT_EQ(rowText(4), std::string(26, ' ') + " Wyrmdelve Game");
    EXPECT_EQ(fgAt(4, 28), 2);
    // find_first_not_of counts from 0 while screen columns count from 1, so index 29 is column 30.
    EXPECT_EQ(rowText(5).find_first_not_of(' '), 29U) << "the credit line from column 30";
    EXPECT_LE(rowText(5).size(), 80U);
    EXPECT_EQ(fgAt(5, 30), 10);
    EXPECT_EQ(rowText(6), "");
    EXPECT_EQ(rowText(22), "");
    EXPECT_EQ(rowText(23), std::string(32, ' ') + "[space bar]");
    EXPECT_EQ(fgAt(23, 33), 15);
    EXPECT_EQ(rowText(24), "");
    EXPECT_EQ(rowText(25), "");
    EXPECT_EQ(console.screen().row(), 24);
    EXPECT_EQ(console.screen().column(), 1);
    EXPECT_EQ(console.screen().foreground(), 15);
    EXPECT_EQ(console.screen().background(), 0);
    EXPECT_EQ(terminal.lastPresented().cells, console.screen().frame().cells)
        << "the whole picture is shown before the wait";
}

TEST_F(TitleTest, ThePictureColors) {
    EXPECT_EQ(title(), Ending::KeysUsedUp);
    struct Case {
        int row;
        int column;
        std::uint8_t ch;
        int fg;
        int bg;
        const char* what;
    };
    using namespace cp437;
    // Rows and columns count from 1. The cases sit on both sides of an edge where they can: the
    // wall body ends at column 76 and column 77 is blank.
    const Case cases[] = {
        {7, 31, kFullBlock, 8, 0, "tower merlon"},
        {7, 34, ' ', 7, 0, "gap between the tower's merlons"},
        {9, 38, ' ', 7, 0, "arrow slit"},
        {10, 38, ' ', 7, 0, "arrow slit"},
        {12, 31, kDarkShade, 8, 0, "tower's shaded row"},
        {13, 32, kMediumShade, 8, 0, "tower behind the wall"},
        {14, 44, kLightShade, 8, 0, "tower behind the wall"},
        {13, 31, kFullBlock, 7, 0, "wall merlon over the tower"},
        {14, 45, kFullBlock, 7, 0, "wall merlon over the tower"},
        {13, 4, kFullBlock, 7, 0, "first wall merlon"},
        {13, 3, ' ', 7, 0, "before the first merlon"},
        {14, 72, kFullBlock, 7, 0, "last wall merlon"},
        {15, 1, kFullBlock, 7, 0, "wall body"},
        {15, 76, kFullBlock, 7, 0, "wall body"},
        {15, 77, ' ', 7, 0, "beyond the wall"},
        {17, 33, kLightShade, 7, 0, "arch"},
        {18, 32, kLightShade, 7, 0, "arch"},
        {21, 31, kLightShade, 7, 0, "arch side"},
        {21, 45, kLightShade, 7, 0, "arch side"},
        {18, 29, ' ', 15, 0, "left opening"},
        {18, 47, ' ', 15, 0, "right opening"},
        {18, 34, kCross, 14, 0, "portcullis"},
        {20, 32, kCross, 14, 0, "portcullis"},
        {21, 32, kCross, 14, 6, "portcullis bottom on brown"},
        {21, 44, kCross, 14, 6, "portcullis bottom on brown"},
        {21, 30, kFullBlock, 7, 0, "wall beside the portcullis"},
    };
    for (const Case& c : cases) {
        const Cell& cell = console.screen().at(c.row, c.column);
        EXPECT_EQ(cell.ch, c.ch) << c.what << " at " << c.row << "," << c.column;
        // A blank cell shows no foreground, so the 7 listed for most blanks is not compared. The
        // two openings beside the portcullis expect 15 and are compared although they are blank.
        if (cell.ch != ' ' || c.fg == 15) {
            EXPECT_EQ(cell.fg, c.fg) << c.what;
        }
        EXPECT_EQ(cell.bg, c.bg) << c.what;
    }
    int brown = 0;
    for (int r = 1; r <= 25; ++r) {
        for (int col = 1; col <= 80; ++col) {
            brown += bgAt(r, col) == 6 ? 1 : 0;
        }
    }
    // The brown strip runs from column 32 to column 44 of row 21, which makes 44 - 32 + 1 = 13
    // cells; one brown cell elsewhere would raise the sum.
    EXPECT_EQ(brown, 13) << "only the portcullis' bottom row stands on brown";
}

TEST_F(TitleTest, ThePictureGrowsPieceByPieceAtASteadyPace) {
    // The fixture's terminal does not keep its frames in a list, so this test builds a second
    // console and game on a WatchedTerminal and borrows just the dice.
    WatchedTerminal watched;
    Console screen{watched};
    Game titleGame{.console = screen, .dice = dice};
    EXPECT_EQ(run([&] { showTitleScreen(titleGame); }), Ending::KeysUsedUp);
    // How much of the picture every shown frame held.
    std::vector<int> shown;
    for (const Frame& frame : watched.frames) {
        shown.push_back(pictureCells(frame));
    }
    // This has to be an ASSERT: front(), back() and the middle index below need a list that is not
    // empty.
    ASSERT_GE(shown.size(), 35U) << "shown often while it draws";
    const int finished = shown.back();
    EXPECT_EQ(finished, pictureCells(screen.screen().frame()));
    EXPECT_LT(shown.front(), 60) << "the first frames show only a little";
    // The product is taken before the division, so little is lost to rounding: a finished picture
    // of 401 cells gives a limit of 300.
    EXPECT_LT(shown[shown.size() / 2], finished * 3 / 4) << "halfway it is not yet finished";
    int growing = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        // A piece may add up to 48 cells between two frames. A smaller count than before passes
        // this check too, and a frame that adds nothing is not counted as growing.
        EXPECT_LE(shown[i] - shown[i - 1], 48) << "frame " << i << " jumps ahead";
        growing += shown[i] > shown[i - 1] ? 1 : 0;
    }
    EXPECT_GE(growing, 20) << "the picture keeps growing frame by frame";
    EXPECT_GE(watched.pausedFor(), 1000ms);
    EXPECT_LE(watched.pausedFor(), 1800ms) << "finished within about two seconds";
}

TEST_F(TitleTest, KeysTypedWhileItDrawsWaitForTheFinishedPicture) {
    // The first three keys are refused, the space ends the screen and "z" stays in the queue. A
    // drawing loop that swallowed keys would leave a different count.
    keys({"a", key::kEnter, key::kEscape, " ", "z"});
    EXPECT_EQ(title(), Ending::Returned);
    EXPECT_EQ(terminal.keysLeft(), 1U) << "the key after the space is left for what follows";
    EXPECT_EQ(rowText(23), std::string(32, ' ') + "[space bar]");
}

TEST_F(TitleTest, EnterEscapeAndLettersDoNothing) {
    // The last entry is one key text of two spaces, which must not pass for the space bar. All
    // seven are read and refused, so the run ends for want of keys with none left.
    keys({key::kEnter, key::kEscape, "q", "Q", "n", key::scan(72), "  "});
    EXPECT_EQ(title(), Ending::KeysUsedUp);
    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_GOLDEN(console.screen(), "title");
}

// A player who cannot see the picture is told what it shows: the words go
// with every frame of it, from the first, and leave with it.
TEST_F(TitleTest, ThePictureSaysWhatItShowsUntilTheScreenIsCleared) {
    keys({" "});
    EXPECT_EQ(title(), Ending::Returned);
    const std::string words = "a stone gatehouse with a tower and a yellow portcullis";
    EXPECT_EQ(console.screen().frame().picture, words);
    EXPECT_EQ(terminal.lastPresented().picture, words);
    console.clearScreen();
    EXPECT_EQ(console.screen().frame().picture, "");
}

}  // namespace
}  // namespace wyrm
