/*
 * Checks the telling of screens that carry no roles or place names, where rows, clears, scrolls
 * and the cursor are all there is to go by. Most frames are built by hand, cell by cell; the
 * scrolling test draws through a Screen. Each test passes its frames in order to a Teller, which
 * carries what was told from one call to the next, so a frame's expected text depends on the
 * frames shown before it. The later tests follow a prompt through typing and entry, where the told
 * state also holds a line still open.
 */
#include "platform/telling/plain_telling.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "platform/cp437.hpp"

namespace wyrm {
namespace {

// Writes the text on the frame from the row and column (1-based).
void write(Frame& frame, int row, int column, std::string_view text) {
    // The text must fit in its row, as nothing wraps to the next. The cast through an unsigned
    // byte keeps codes above 127, such as the block characters, as they are.
    for (const char c : text) {
        frame.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)].ch =
            static_cast<std::uint8_t>(c);
        ++column;
    }
}

// A blank frame with one clear more than the one before. The scroll count is carried over, so the
// clear is the only movement between the two.
Frame cleared(const Frame& before) {
    Frame frame;
    frame.clears = before.clears + 1;
    frame.scrolls = before.scrolls;
    return frame;
}

// Tells the frames one after another, as a backend would; what was told
// of each.
class Teller {
  public:
    std::string show(const Frame& frame, Retelling retelling = Retelling::Changes) {
        Telling telling = tell(told_, frame, retelling);
        told_ = telling.told;
        return telling.text;
    }
    // Handed out by reference, so that typedLineEchoed and endOpenLine change the very state the
    // next show works from.
    Told& told() { return told_; }

  private:
    Told told_;
};

Frame townScreen() {
    Frame frame;
    frame.clears = 1;
    write(frame, 1, 30, "* Town Square *");
    write(frame, 2, 1,
          "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    write(frame, 3, 1, " You are standing in the town's square.");
    write(frame, 10, 1, " What would you like to do?");
    write(frame, 11, 1, " (N,S,E,W,I,L,H-help)");
    return frame;
}

TEST(PlainTelling, AFirstScreenIsANewScreenWithoutTheBlanksAroundItsText) {
    Teller teller;
    // The rule on row 2 becomes the blank line under the title, and the six empty rows 4 to 9
    // shrink to one. With no role given, the title keeps its asterisks.
    EXPECT_EQ(teller.show(townScreen()),
              "----\n"
              "* Town Square *\n"
              "\n"
              "You are standing in the town's square.\n"
              "\n"
              "What would you like to do?\n"
              "(N,S,E,W,I,L,H-help)\n");
}

TEST(PlainTelling, OnlyTheRowsThatChangedAreToldFromTheTop) {
    Teller teller;
    Frame frame = townScreen();
    teller.show(frame);
    EXPECT_EQ(teller.show(frame), "") << "nothing changed";
    write(frame, 13, 2, "There is a Black Ooze here.");
    // "sleeping" is as long as "standing", so the rest of the row stays and the whole row is told.
    // It is written after row 13 but told first, as rows go from the top.
    write(frame, 3, 2, "You are sleeping");
    EXPECT_EQ(teller.show(frame),
              "You are sleeping in the town's square.\n"
              "\n"
              "There is a Black Ooze here.\n");
    // A row rubbed out is no news; blank rows between changes are one
    // blank line, rows that stand as they stood are none.
    write(frame, 13, 2, "                           ");
    write(frame, 20, 1, "one");
    write(frame, 22, 1, "two");
    write(frame, 23, 1, "three");
    EXPECT_EQ(teller.show(frame), "one\n\ntwo\nthree\n");
    write(frame, 20, 1, "ONE");
    write(frame, 23, 1, "THREE");
    // Of the rows between, 21 is empty and gives the blank line, while 22 still reads "two" and is
    // left out.
    EXPECT_EQ(teller.show(frame), "ONE\n\nTHREE\n");
}

TEST(PlainTelling, AClearedScreenThatChangedIsToldWhole) {
    Teller teller;
    const Frame first = townScreen();
    teller.show(first);
    Frame again = cleared(first);
    // With the cells copied back, only the clear count differs, and that alone is no news.
    again.cells = first.cells;
    EXPECT_EQ(teller.show(again), "") << "the same screen drawn again";
    Frame north = cleared(again);
    write(north, 1, 30, "* North Square *");
    write(north, 10, 1, " What would you like to do?");
    write(north, 11, 1, " (N,S,E,W,I,L,T,H-help)");
    // A new screen is told whole, what stands as it stood included; the
    // description rubbed out is no line.
    EXPECT_EQ(teller.show(north),
              "----\n* North Square *\n\nWhat would you like to do?\n(N,S,E,W,I,L,T,H-help)\n");
}

TEST(PlainTelling, EverythingAskedForIsTheWholeScreenAgain) {
    Teller teller;
    const Frame frame = townScreen();
    const std::string first = teller.show(frame);
    EXPECT_EQ(teller.show(frame, Retelling::Everything), first);
    // Telling everything leaves the state up to date, so the next call finds no change.
    EXPECT_EQ(teller.show(frame), "");
}

TEST(PlainTelling, LinesThatScrollTheScreenAreToldOnceEach) {
    Screen screen;
    screen.clear();
    for (int i = 1; i <= 24; ++i) {
        screen.print(" line " + std::to_string(i));
        screen.lineEnd();
    }
    Teller teller;
    const std::string first = teller.show(screen.frame());
    EXPECT_TRUE(first.starts_with("----\nline 2\nline 3\n")) << "line 1 scrolled away: " << first;
    EXPECT_TRUE(first.ends_with("line 24\n")) << first;
    screen.print(" line 25");
    screen.lineEnd();
    screen.print(" line 26");
    EXPECT_EQ(teller.show(screen.frame()), "line 25\nline 26\n");
}

TEST(PlainTelling, APictureIsOneLineOfWhatItShowsHoweverItGrows) {
    Teller teller;
    Frame frame;
    frame.clears = 1;
    frame.picture = "a stone gatehouse";
    write(frame, 3, 28, " Veltrane's ");
    const auto block = static_cast<char>(cp437::kFullBlock);
    // Three blocks on one row are enough to count as the picture, which is told by its description
    // and never by its characters.
    write(frame, 8, 31, std::string(3, block));
    EXPECT_EQ(teller.show(frame), "----\nVeltrane's\n\nPicture: a stone gatehouse.\n");
    for (int row = 9; row <= 20; ++row) {
        write(frame, row, 1, std::string(76, block));
    }
    write(frame, 19, 29, " ");  // a blank inside the picture is part of it
    EXPECT_EQ(teller.show(frame), "") << "the picture grew; it still shows the same";
    write(frame, 23, 33, "[space bar]");
    EXPECT_EQ(teller.show(frame), "space bar\n") << "brackets are not read out";

    Teller undescribed;
    Frame drawing;
    // A single shaded cell makes a picture too, and without a description it is told as "a
    // drawing".
    write(drawing, 5, 5, std::string(1, static_cast<char>(cp437::kLightShade)));
    EXPECT_EQ(undescribed.show(drawing), "----\nPicture: a drawing.\n");
}

TEST(PlainTelling, ARuleAcrossTheScreenIsABlankLineAndShortMarksStay) {
    struct Case {
        std::string row;
        std::string told;
    };
    // The first two rows are long and made of rule marks alone, so they are told as blank. The
    // others are short or hold letters or a digit, and keep their marks; only the blanks around
    // them go.
    const Case cases[] = {
        {"-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=", ""},
        {"+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-", ""},
        {" -= Help on Commands =-", "-= Help on Commands =-"},
        {"...misses you!", "...misses you!"},
        {"!!!!", "!!!!"},
        {"-=-=-=-=-1", "-=-=-=-=-1"},
    };
    for (const Case& c : cases) {
        Frame frame;
        write(frame, 2, 1, c.row);
        // Row 2 of the screen is index 1 of the told rows.
        EXPECT_EQ(toldRows(frame)[1], c.told) << c.row;
    }
}

// The screen of a prompt: the cursor shows after it.
Frame prompted(Frame frame, int row, std::string_view prompt) {
    write(frame, row, 1, prompt);
    frame.cursorVisible = true;
    frame.cursorRow = row;
    // The cursor stands just after the prompt: the 11 characters of " How much? " put it in column
    // 12.
    frame.cursorColumn = static_cast<int>(prompt.size()) + 1;
    return frame;
}

Frame typed(Frame frame, std::string_view text) {
    // Writes at the cursor and moves it on, so calls add up: "1" goes in column 12 and "20" in 13
    // and 14. The frame is a copy, and the caller must keep the one returned.
    write(frame, frame.cursorRow, frame.cursorColumn, text);
    frame.cursorColumn += static_cast<int>(text.size());
    return frame;
}

// Enter hides the cursor and moves it to the start of the next row. The typed text stays in its
// cells.
Frame entered(Frame frame) {
    frame.cursorVisible = false;
    frame.cursorColumn = 1;
    ++frame.cursorRow;
    return frame;
}

TEST(PlainTelling, APromptLeavesItsLineOpenAndTheTypingFinishesIt) {
    Teller teller;
    Frame frame = townScreen();
    teller.show(frame);
    frame = prompted(frame, 13, " How much? ");
    EXPECT_EQ(teller.show(frame), "How much? ") << "no line end: the answer follows";
    frame = typed(frame, "1");
    EXPECT_EQ(teller.show(frame), "");
    frame = typed(frame, "20");
    EXPECT_EQ(teller.show(frame), "");
    frame = entered(frame);
    // The two pieces come out as one answer, without the prompt, which was already written and
    // left open for it.
    EXPECT_EQ(teller.show(frame), "120\n");
    write(frame, 15, 2, "Redo from start");
    EXPECT_EQ(teller.show(frame), "Redo from start\n") << "the answered line is not told again";
}

TEST(PlainTelling, ATypingTheTerminalEchoedIsNotWrittenAgain) {
    Teller teller;
    Frame frame = prompted(townScreen(), 13, " Enter your name adventurer: ");
    EXPECT_TRUE(teller.show(frame).ends_with("\n\nEnter your name adventurer: "))
        << "the blank row before the prompt stays";
    // Called before the typed frames are shown, so the telling knows the terminal already has
    // "Ann" and its line end. Neither is written again, and no line is left open at the end.
    typedLineEchoed(teller.told(), "Ann");
    frame = typed(frame, "Ann");
    EXPECT_EQ(teller.show(frame), "");
    frame = entered(frame);
    EXPECT_EQ(teller.show(frame), "");
    EXPECT_EQ(endOpenLine(teller.told()), "");
}

TEST(PlainTelling, ATypedLineEndsBeforeTheNextScreenBegins) {
    Teller teller;
    Frame frame = prompted(townScreen(), 13, " Enter your name adventurer: ");
    teller.show(frame);
    frame = typed(frame, "Ann");
    teller.show(frame);
    // The clear wipes the prompt and the answer from the cells. The first "Ann" told below comes
    // from what the Teller kept at the last show; the second is the new screen's own text.
    Frame next = cleared(entered(frame));
    write(next, 1, 15, "Ann");
    EXPECT_EQ(teller.show(next), "Ann\n----\nAnn\n");
}

TEST(PlainTelling, ALineCutShortIsEndedWithWhatWasTyped) {
    Teller teller;
    Frame frame = prompted(townScreen(), 13, " Press [ENTER]. ");
    teller.show(frame);
    frame = typed(frame, "ab");
    teller.show(frame);
    // Gives back the typing not yet written together with the line end, and closes the line, so a
    // second call has nothing to add.
    EXPECT_EQ(endOpenLine(teller.told()), "ab\n");
    EXPECT_EQ(endOpenLine(teller.told()), "") << "ended once";
}

}  // namespace
}  // namespace wyrm
