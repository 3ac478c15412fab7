/*
 * Runs game routines on scripted keys and dice, then reads the screen they leave so a test can
 * check it. A test queues keys and rolls first and calls run, which turns the way the routine
 * stopped into an Ending; the row, colour and dump helpers then read the console's own screen.
 * goldenMatches holds that screen against a stored snapshot or rewrites the file. The wrapping
 * helpers work on plain text alone and need no game.
 */
#include "support/fixture.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/flow.hpp"
#include "platform/cp437.hpp"
#include "support/snapshot.hpp"

namespace wyrm::testing {

int ScriptedDice::drawDie(int n, int base) {
    // ADD_FAILURE only records the failure and carries on, so the throw is what stops a roll that
    // has no value to return.
    if (values_.empty()) {
        ADD_FAILURE() << "a roll of " << n << " from " << base << " had no scripted value";
        throw std::logic_error("no scripted die value");
    }
    const int value = values_.front();
    values_.pop_front();
    // The range is half-open: n 6 and base 1 accept 1 to 6. A value outside it is already used up
    // and is still returned, so the routine goes on with the failure recorded.
    if (value < base || value >= base + n) {
        ADD_FAILURE() << "scripted value " << value << " is outside the roll " << base << ".."
                      << base + n - 1;
    }
    return value;
}

Ending GameFixture::run(const std::function<void()>& routine) {
    try {
        // The game's own way to its end, so the farewell on the screen is
        // the one the game draws.
        playToTheFarewell(game, routine);
    } catch (const GameEnded&) {
        return Ending::GameEnded;
    } catch (const InputClosed&) {
        return Ending::KeysUsedUp;
    }
    return Ending::Returned;
}

std::string GameFixture::rowText(int row) const {
    return ::wyrm::testing::rowText(console.screen().frame(), row);
}

int GameFixture::fgAt(int row, int column) const {
    return console.screen().at(row, column).fg;
}
int GameFixture::bgAt(int row, int column) const {
    return console.screen().at(row, column).bg;
}

std::string GameFixture::dump() const {
    Frame frame = console.screen().frame();
    std::string text = frameText(frame);
    // Keep all 25 rows so the dump shows where everything stands.
    std::size_t rows = 0;
    for (char c : text) {
        rows += c == '\n' ? 1U : 0U;
    }
    // A last row without a newline is a row too: "a\nb" has one newline but counts as 2 rows, and
    // 23 empty ones follow.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
        ++rows;
    }
    for (; rows < kRows; ++rows) {
        text += '\n';
    }
    return text;
}

::testing::AssertionResult goldenMatches(const char* /*screenExpression*/,
                                         const char* /*nameExpression*/, const Screen& screen,
                                         const std::string& name) {
    const std::string path = std::string(WYRMDELVE_GOLDEN_DIR) + "/" + name + ".txt";
    // Only the first character is looked at. In this mode nothing is compared, so the check
    // succeeds whatever the screen shows.
    if (const char* update = std::getenv("WYRMDELVE_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << writeSnapshot(screen.frame(), true, true);
        return ::testing::AssertionSuccess();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return ::testing::AssertionFailure() << "no golden screen " << path;
    }
    std::stringstream expected;
    expected << file.rdbuf();
    // Parsed as a file, not as inline text: a newline at the very start is then a blank row 1 and
    // must be kept.
    return compareScreen("the screen", "the golden screen " + path, screen.frame(),
                         parseSnapshot(expected.str(), false))
           << "(WYRMDELVE_UPDATE_GOLDEN=1 writes the screen into the file)";
}

std::vector<std::string> wrapRows(std::string_view text, int startColumn) {
    std::vector<std::string> rows;
    // Blanks stand for the columns before the text, so startColumn must be from 1 to 80; from
    // column 78, three characters fit before the row is full.
    std::string row(static_cast<std::size_t>(startColumn - 1), ' ');
    for (char c : text) {
        row += c;
        if (row.size() == kColumns) {
            rows.push_back(row);
            row.clear();
        }
    }
    // Text that ends exactly at column 80 leaves nothing over, so no row is ever empty and
    // splitsWord can take front and back.
    if (!row.empty()) {
        rows.push_back(row);
    }
    return rows;
}

bool splitsWord(std::string_view text, int startColumn) {
    const auto rows = wrapRows(text, startColumn);
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        if (rows[r].back() != ' ' && rows[r + 1].front() != ' ') {
            return true;
        }
    }
    return false;
}

}  // namespace wyrm::testing
