// Shared ground for the business tests: a hero, a stand-in for the
// business's screen, and a menu run that keeps the location it names.
#pragma once

#include <string>

#include "services/business_menus.hpp"
#include "support/fixture.hpp"

namespace wyrm::testing {

using Menu = LocationId (*)(Game&);

class ServicesTest : public GameFixture {
  protected:
    // The rows a business's screen fills before B is pressed; the menu
    // prints from the row below.
    static constexpr int kScreenRows = 8;
    // Where the purchase prompt lands below that screen.
    static constexpr int kPromptRow = kScreenRows + 2;  // after its blank row
    static constexpr int kNoneRow = kPromptRow + 1;     // " Press 0 to for none."
    static constexpr int kMessageRow = kNoneRow + 2;    // a message after its blank row

    void hero(const std::string& className, float gold) {
        game.player = Player{};
        game.player.className = className;
        game.player.gold = gold;
        game.player.hitPoints = 20;
        game.player.maxHitPoints = 30;
        game.player.weaponName = "Hands";
        game.player.weaponDamage = 1;
    }

    // Stands in for the location screen the engine draws before the menu.
    void drawScreen() {
        console.clearScreen();
        console.setColor(3);
        for (int row = 1; row <= kScreenRows; ++row) {
            console.printLine(" the business's screen");
        }
    }

    // Draws the stand-in screen and runs the menu; `next` keeps what it named.
    Ending open(Menu menu) {
        drawScreen();
        return run([&] { next = menu(game); });
    }

    // True when nothing was printed from the row on (the menu only waits).
    [[nodiscard]] bool blankFrom(int row) const {
        for (int r = row; r <= 24; ++r) {
            if (!rowText(r).empty()) {
                return false;
            }
        }
        return true;
    }

    // The pause that closes every message: a blank row, then the white prompt.
    void expectPauseAt(int row) const {
        EXPECT_EQ(rowText(row - 1), "");
        EXPECT_EQ(rowText(row), " Press [ENTER].");
        EXPECT_EQ(fgAt(row, 2), 15);
    }

    LocationId next{};
};

}  // namespace wyrm::testing
