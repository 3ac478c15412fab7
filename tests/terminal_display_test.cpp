/*
 * Checks how PC colours become terminal colours, how the notice for a small terminal fits into it,
 * and how a frame becomes plain or coloured text. The colour tests go through terminalColorFor for
 * terminals of sixteen and eight colours and, with directColorFor on top, for direct colour. The
 * others compare the output of sizeNotice and frameText with sizes and strings written out in the
 * test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/cp437.hpp"
#include "platform/size_notice.hpp"
#include "platform/terminal_colors.hpp"

namespace wyrm {
namespace {

// The ANSI colour number each PC colour shows as, written out rather than
// taken from the game's own table, so a slip in that table fails here: PC
// blue, cyan, red and brown are ANSI blue (4), cyan (6), red (1) and yellow
// (3), and the bright PC colours 8 to 15 are ANSI's bright ones.
constexpr std::array<short, 16> kAnsiOfPc{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(TerminalColors, SixteenColorTerminalsUseTheirBrightColors) {
    for (std::uint8_t pc = 0; pc < 16; ++pc) {
        const TerminalColor color = terminalColorFor(pc, 0, true);
        EXPECT_EQ(color.foreground, kAnsiOfPc[pc]) << int{pc};
        EXPECT_FALSE(color.bold || color.dim) << int{pc};
    }
    // Backgrounds are tried for the dark colours 0 to 7 only.
    for (std::uint8_t pc = 0; pc < 8; ++pc) {
        EXPECT_EQ(terminalColorFor(7, pc, true).background, kAnsiOfPc[pc]) << int{pc};
    }
    EXPECT_EQ(terminalColorFor(4, 0, true).foreground, 1) << "PC red is ANSI red";
    EXPECT_EQ(terminalColorFor(14, 6, true), (TerminalColor{.foreground = 11, .background = 3}));
}

TEST(TerminalColors, EightColorTerminalsDrawBrightAsBoldDark) {
    // Colour 8 is left out because its dark form would be black on black; it has a test of its own
    // below.
    for (std::uint8_t pc = 9; pc < 16; ++pc) {
        const TerminalColor color = terminalColorFor(pc, 0, false);
        // PC 12, bright red, is ANSI 9, and 9 - 8 gives 1, the dark red that bold then marks as
        // bright.
        EXPECT_EQ(color.foreground, kAnsiOfPc[pc] - 8) << int{pc};
        EXPECT_TRUE(color.bold) << int{pc};
    }
    for (std::uint8_t pc = 0; pc < 8; ++pc) {
        const TerminalColor color = terminalColorFor(pc, pc, false);
        EXPECT_EQ(color.foreground, kAnsiOfPc[pc]) << int{pc};
        EXPECT_EQ(color.background, kAnsiOfPc[pc]) << int{pc};
        EXPECT_FALSE(color.bold || color.dim) << int{pc};
    }
    EXPECT_EQ(terminalColorFor(7, 0, false), (TerminalColor{.foreground = 7, .background = 0}));
}

TEST(TerminalColors, DarkGreyNeverVanishesOnBlack) {
    // Bold black is still black where bold is only a heavier font.
    for (bool sixteen : {false, true}) {
        const TerminalColor grey = terminalColorFor(8, 0, sixteen);
        EXPECT_NE(grey.foreground, grey.background) << sixteen;
    }
    EXPECT_TRUE(terminalColorFor(8, 0, false).dim);
    // Where dim cannot be shown with colours, bold shows as bright.
    EXPECT_EQ(terminalColorFor(8, 0, false, false),
              (TerminalColor{.foreground = 0, .background = 0, .bold = true}));
}

// A direct-colour terminal is sent the PC palette's own RGB values for the
// sixteen colours, dark and bright alike.
TEST(TerminalColors, DirectColorTerminalsGetTheExactPcColors) {
    struct Case {
        std::uint8_t pc;
        int rgb;
    };
    const Case cases[] = {
        {0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {3, 0x00AAAA},
        {4, 0xAA0000},  {5, 0xAA00AA},  {6, 0xAA5500},  {7, 0xAAAAAA},
        {8, 0x555555},  {9, 0x5555FF},  {10, 0x55FF55}, {11, 0x55FFFF},
        {12, 0xFF5555}, {13, 0xFF55FF}, {14, 0xFFFF55}, {15, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        // The mask pairs each colour with a dark background: 12 & 7 is 4, so bright red is drawn
        // on red.
        const TerminalColor color = terminalColorFor(c.pc, c.pc & 7U, true);
        // terminalColorFor returns an ANSI number, so directColorFor has to lead back to the PC
        // colour: PC 1 becomes ANSI 4 and must still give 0x0000AA.
        EXPECT_EQ(directColorFor(color.foreground), c.rgb) << int{c.pc};
        // The cases stand in the order of their colour numbers, so the background's number is also
        // its index.
        EXPECT_EQ(directColorFor(color.background), cases[c.pc & 7U].rgb) << int{c.pc};
    }
}

TEST(SizeNotice, TellsTheSizeNeededAndTheSizeThereIs) {
    const auto notice = sizeNotice(60, 20);
    std::string text;
    for (const auto& line : notice) {
        // Lines are joined with a blank, so a size broken over two lines would not be found.
        text += line + " ";
    }
    EXPECT_NE(text.find("80x25"), std::string::npos) << text;
    EXPECT_NE(text.find("60x20"), std::string::npos) << text;
}

TEST(SizeNotice, FitsEverySizeDownToOneCell) {
    // The loops run one past 80 columns and 25 rows, so sizes at which the game fits need a valid
    // notice too.
    for (int columns = 1; columns <= 81; ++columns) {
        for (int rows = 1; rows <= 26; ++rows) {
            const auto notice = sizeNotice(columns, rows);
            // ASSERT leaves the test at once, which keeps front() below from being called on an
            // empty notice.
            ASSERT_FALSE(notice.empty()) << columns << "x" << rows;
            ASSERT_FALSE(notice.front().empty()) << columns << "x" << rows;
            ASSERT_LE(notice.size(), static_cast<std::size_t>(rows)) << columns << "x" << rows;
            for (const auto& line : notice) {
                ASSERT_LE(line.size(), static_cast<std::size_t>(columns)) << columns << "x" << rows;
            }
        }
    }
    // Exactly 80 by 25 is enough, and one column or one row less is not.
    EXPECT_TRUE(fitsTheGame(80, 25));
    EXPECT_FALSE(fitsTheGame(79, 25));
    EXPECT_FALSE(fitsTheGame(80, 24));
}

TEST(FrameText, PlainAsciiWhereTheTerminalCannotShowUnicode) {
    Frame frame;
    const std::uint8_t drawn[] = {
        'A',           cp437::kLightShade, cp437::kMediumShade, cp437::kDarkShade,
        cp437::kCross, cp437::kFullBlock};
    for (std::size_t c = 0; c < std::size(drawn); ++c) {
        frame.cells[0][c].ch = drawn[c];
    }
    EXPECT_EQ(frameText(frame), "A\u2591\u2592\u2593\u253C\u2588\n");
    const std::string ascii = frameText(frame, false);
    // Plain ASCII has fewer signs: the dark shade and the full block both become '#'.
    EXPECT_EQ(ascii, "A:%#+#\n");
    for (char c : ascii) {
        EXPECT_TRUE((c >= ' ' && c <= '~') || c == '\n');
    }
}

TEST(FrameText, ColoredRunsOfTextWithBlanksInTheTerminalsOwnColors) {
    Frame frame;
    // Writes only the cells under the text; the others keep the frame's default, which the
    // expected strings show as blanks.
    const auto put = [&](std::size_t row, std::size_t column, const char* text, std::uint8_t fg) {
        for (; *text != '\0'; ++text, ++column) {
            frame.cells[row][column] =
                Cell{.ch = static_cast<std::uint8_t>(*text), .fg = fg, .bg = 0};
        }
    };
    put(1, 1, "Thank You", 15);
    put(1, 11, "!!", 12);
    // A separate put in the same colour right after "!!", so the two must come out as one run.
    put(1, 13, "?", 12);
    put(3, 0, "x", 2);
    const ColorCodes codes{
        .start =
            [](std::uint8_t fg, std::uint8_t bg) {
                return "<" + std::to_string(fg) + "," + std::to_string(bg) + ">";
            },
        .reset = "</>",
    };
    // The blank in column 0 comes before the first colour code, and the one in column 10 joins the
    // white run instead of starting its own. Each run is reset before the next begins or the line
    // ends. Rows 0 and 2 are empty lines, and nothing follows row 3, the last with text.
    EXPECT_EQ(frameText(frame, true, &codes), "\n <15,0>Thank You </><12,0>!!?</>\n\n<2,0>x</>\n");
}

}  // namespace
}  // namespace wyrm
