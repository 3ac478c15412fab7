#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>

#include "console/console.hpp"
#include "console/dice.hpp"
#include "state/game.hpp"
#include "support/scripted_terminal.hpp"
#include "support/snapshot.hpp"

namespace wyrm::testing {

// Dice that give the values a test lays out, in order. A value outside the
// roll's range, or a roll with no value left, fails the test loudly.
class ScriptedDice : public Dice {
  public:
    void reseedDice() override { ++reseeds_; }
    int drawDie(int n, int base) override;

    void push(std::initializer_list<int> values) { values_.insert(values_.end(), values); }
    [[nodiscard]] std::size_t valuesLeft() const { return values_.size(); }
    [[nodiscard]] int reseeds() const { return reseeds_; }

  private:
    std::deque<int> values_;
    int reseeds_ = 0;
};

// How a scripted run came to its end.
enum class Ending {
    Returned,   // the routine returned
    GameEnded,  // quitGame was reached
    KeysUsedUp  // the game waited for a key the script did not have
};

// A game on a scripted terminal with scripted dice, and what the player sees.
class GameFixture : public ::testing::Test {
  protected:
    ScriptedTerminal terminal;
    Console console{terminal};
    ScriptedDice dice;
    Game game{.console = console, .dice = dice};

    void keys(std::initializer_list<std::string> keyTexts) { terminal.pushKeys(keyTexts); }
    void type(std::string_view text) { terminal.type(text); }
    void rolls(std::initializer_list<int> values) { dice.push(values); }

    Ending run(const std::function<void()>& routine);

    // Row r (1-25) as code page 437 text without trailing blanks.
    [[nodiscard]] std::string rowText(int row) const;
    [[nodiscard]] int fgAt(int row, int column) const;
    [[nodiscard]] int bgAt(int row, int column) const;
    // The 25 rows, one per line, as UTF-8 without trailing blanks.
    [[nodiscard]] std::string dump() const;
};

// For EXPECT_GOLDEN.
::testing::AssertionResult goldenMatches(const char* screenExpression, const char* nameExpression,
                                         const Screen& screen, const std::string& name);

// The lines of an 80-column wrap of text printed from column 1.
[[nodiscard]] std::vector<std::string> wrapRows(std::string_view text, int startColumn = 1);
// True when printing the text from the column splits a word at column 80.
[[nodiscard]] bool splitsWord(std::string_view text, int startColumn = 1);

}  // namespace wyrm::testing

// Compares the screen, text and colours, with the snapshot in
// tests/golden/<name>.txt (see support/snapshot.hpp). With
// WYRMDELVE_UPDATE_GOLDEN=1 in the environment the file is written instead.
#define EXPECT_GOLDEN(screen, name) \
    EXPECT_PRED_FORMAT2(::wyrm::testing::goldenMatches, screen, name)
