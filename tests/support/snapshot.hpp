// Screens written the way the player sees them, for golden files and for
// tests that show the expected screen inline.
//
// A snapshot is the text rows from row 1 down (UTF-8, trailing blanks
// dropped; rows left out are blank), optionally followed by a colour layer:
//
//   [foreground]
//   one row per screen row: under each character the hex digit (0-f) of its
//   foreground; under a blank, a blank (its colour does not show) or a digit
//   to check it anyway
//   [background]
//   one row per screen row: the hex digit of each cell's background, a blank
//   for black; without this part every cell must be on black
//
// Without the colour layer only the text is compared.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"
#include "platform/frame.hpp"

namespace wyrm::testing {

struct Snapshot {
    std::vector<std::string> text;
    bool hasColors = false;
    std::vector<std::string> foreground;
    std::vector<std::string> background;
};

// Reads a snapshot; the final newline ends the last row. Written inline,
// the newline right after R"( is not a row either.
[[nodiscard]] Snapshot parseSnapshot(std::string_view written, bool inlineText);

// The frame as a snapshot, with its colour layer when asked (the background
// part only where some cell is not on black); all 25 rows of each part, or
// without the blank rows at the bottom.
[[nodiscard]] std::string writeSnapshot(const Frame& frame, bool colors, bool allRows);

// The characters of one row (1-25) of the frame, its trailing blanks
// dropped: each cell's own byte, as the game wrote it.
[[nodiscard]] std::string rowText(const Frame& frame, int row);

// Success when the frame shows the snapshot, otherwise a row-by-row account
// of the differences and the screen as a snapshot; `shown` and `wanted` name
// the two in the message. With a first row (1-25), only the snapshot's rows
// from there are compared; otherwise the whole screen.
::testing::AssertionResult compareScreen(std::string_view shown, std::string_view wanted,
                                         const Frame& frame, const Snapshot& expected,
                                         int firstRow = 0);

// For EXPECT_SCREEN: compareScreen for a snapshot written inline.
::testing::AssertionResult screenMatches(const char* frameExpression,
                                         const char* snapshotExpression, const Frame& frame,
                                         std::string_view snapshot);
::testing::AssertionResult screenMatches(const char* screenExpression,
                                         const char* snapshotExpression, const Screen& screen,
                                         std::string_view snapshot);
// For EXPECT_SCREEN_ROWS.
::testing::AssertionResult rowsMatch(const char* screenExpression, const char* rowExpression,
                                     const char* snapshotExpression, const Screen& screen,
                                     int firstRow, std::string_view snapshot);

}  // namespace wyrm::testing

// Checks a frame or the screen model against a snapshot written inline:
//   EXPECT_SCREEN(console.screen(), R"(
//    Press [ENTER].
//   [foreground]
//    fffffffffffffff
//   )");
#define EXPECT_SCREEN(screen, snapshot) \
    EXPECT_PRED_FORMAT2(::wyrm::testing::screenMatches, screen, snapshot)
// The same for the snapshot's rows only, the first of them on screen row
// `firstRow` (the rows an interlude prints below a screen it leaves standing).
#define EXPECT_SCREEN_ROWS(screen, firstRow, snapshot) \
    EXPECT_PRED_FORMAT3(::wyrm::testing::rowsMatch, screen, firstRow, snapshot)
