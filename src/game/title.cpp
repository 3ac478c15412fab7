#include "game/title.hpp"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.hpp"

namespace wyrm {

namespace {

using namespace std::chrono_literals;

// The picture is shown to the player every few dozen drawing steps, with a
// short pause, so that it grows piece by piece at a steady pace of about 28
// frames a second. The gatehouse takes about two thousand steps, so the
// pauses add up to about one and a half seconds. Cells drawn again over
// themselves count as steps too: that repeated drawing is what makes the
// merlons rise slowly. Fewer, fuller frames keep the bytes on the wire close
// to what painting the finished picture once would take.
constexpr int kStepsPerFrame = 48;
constexpr std::chrono::milliseconds kFramePause = 36ms;

class Painter {
  public:
    explicit Painter(Console& console) : console_(console) {}

    void line(int row, int column, std::string_view text) {
        console_.locate(row, column);
        console_.printLine(text);
        step();
    }
    // Each block is a character of its own followed by a line end; no block
    // lies on row 24 or in column 80, so these line ends never scroll.
    void block(int row, int column, std::uint8_t ch) {
        line(row, column, std::string(1, static_cast<char>(ch)));
    }

  private:
    void step() {
        if (++steps_ % kStepsPerFrame == 0) {
            console_.present();
            console_.pause(kFramePause);
        }
    }

    Console& console_;
    int steps_ = 0;
};

void drawTitleLines(Console& console, Painter& paint) {
    console.setColor(4);
    paint.line(3, 28, " Veltrane's ");
    console.setColor(2);
    paint.line(5, 27, " Wyrmdelve Game ");
    console.setColor(10);
    paint.line(6, 30, "by the Keepers of the Gate");
}

// The dark grey tower with its crenellated top and arrow slit.
void drawTower(Console& console, Painter& paint) {
    using namespace cp437;
    console.setColor(8);
    for (int x : {31, 32, 33, 37, 38, 39, 43, 44, 45}) {
        paint.block(8, x, kFullBlock);
    }
    for (int x = 31; x <= 45; ++x) {
        paint.block(9, x, kFullBlock);
    }
    // Column 38 stays empty on rows 10 and 11: the arrow slit.
    for (int x = 31; x <= 37; ++x) {
        for (int y = 39; y <= 45; ++y) {
            paint.block(10, x, kFullBlock);
            paint.block(10, y, kFullBlock);
            paint.block(11, x, kFullBlock);
            paint.block(11, y, kFullBlock);
        }
    }
    for (int x = 31; x <= 45; ++x) {
        paint.block(12, x, kFullBlock);
        paint.block(13, x, kDarkShade);
    }
    for (int x = 32; x <= 35; ++x) {
        for (int y = 40; y <= 44; ++y) {
            paint.block(14, x, kMediumShade);
            paint.block(14, y, kMediumShade);
            paint.block(15, x, kLightShade);
            paint.block(15, y, kLightShade);
        }
    }
}

// Three groups of three merlons on one row of the wall; they fill the gaps
// between the tower's shaded cells, so the tower stands behind the wall.
void drawMerlonRow(Painter& paint, int row) {
    struct Group {
        int a;
        int b;
        int c;
    };
    constexpr Group kGroups[] = {
        {.a = 4, .b = 12, .c = 20}, {.a = 28, .b = 36, .c = 45}, {.a = 53, .b = 61, .c = 69}};
    constexpr int kWidth = 4;
    for (const Group& group : kGroups) {
        for (int a = group.a; a < group.a + kWidth; ++a) {
            for (int b = group.b; b < group.b + kWidth; ++b) {
                for (int c = group.c; c < group.c + kWidth; ++c) {
                    paint.block(row, a, cp437::kFullBlock);
                    paint.block(row, b, cp437::kFullBlock);
                    paint.block(row, c, cp437::kFullBlock);
                }
            }
        }
    }
}

// The light grey wall with the gap of the gateway, then the arch around it.
void drawWall(Console& console, Painter& paint) {
    using namespace cp437;
    console.setColor(7);
    drawMerlonRow(paint, 14);
    drawMerlonRow(paint, 15);
    for (int x = 1; x <= 76; ++x) {
        paint.block(16, x, kFullBlock);
        paint.block(17, x, kFullBlock);
    }
    for (int x = 1; x <= 32; ++x) {
        paint.block(18, x, kFullBlock);
    }
    for (int x = 44; x <= 76; ++x) {
        paint.block(18, x, kFullBlock);
    }
    for (int x = 1; x <= 31; ++x) {
        for (int row = 19; row <= 22; ++row) {
            paint.block(row, x, kFullBlock);
        }
    }
    for (int y = 45; y <= 76; ++y) {
        for (int row = 19; row <= 22; ++row) {
            paint.block(row, y, kFullBlock);
        }
    }
    for (int x = 33; x <= 43; ++x) {
        paint.block(18, x, kLightShade);
    }
    for (int x : {33, 43, 32, 44}) {
        paint.block(19, x, kLightShade);
    }
    for (int row = 19; row <= 22; ++row) {
        paint.block(row, 31, kLightShade);
        paint.block(row, 45, kLightShade);
    }
}

// The yellow portcullis; its bottom row stands on brown.
void drawPortcullis(Console& console, Painter& paint) {
    using namespace cp437;
    console.setColor(14);
    for (int x = 34; x <= 42; ++x) {
        paint.block(19, x, kCross);
    }
    console.setColor(14);
    for (int x = 32; x <= 44; ++x) {
        paint.block(20, x, kCross);
        paint.block(21, x, kCross);
    }
    console.setColor(14, 6);
    for (int x = 32; x <= 44; ++x) {
        paint.block(22, x, kCross);
    }
}

}  // namespace

void showTitleScreen(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    // Selecting the text mode again; the colours it resets are set anew
    // before anything is written.
    console.initScreen();
    console.describePicture("a stone gatehouse with a tower and a yellow portcullis");
    Painter paint(console);
    drawTitleLines(console, paint);
    drawTower(console, paint);
    drawWall(console, paint);
    drawPortcullis(console, paint);
    // Two dark openings beside the arch, on black.
    console.setColor(15, 0);
    paint.line(19, 29, " ");
    paint.line(19, 47, " ");
    // This line end on row 24 scrolls the whole picture up by one row.
    console.locate(24, 33);
    console.printLine("[space bar]");
    console.waitForSpace();
}

}  // namespace wyrm
