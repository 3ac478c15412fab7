#include "hero/info_screens.hpp"

#include <array>
#include <string_view>

#include "hero/spell_catalogue.hpp"

namespace wyrm {

namespace {

// One row of the left column: a label, then either a number or a text.
struct StatRow {
    std::string_view label;
    const float* number = nullptr;
    const std::string* text = nullptr;
    Role role = Role::Text;
};

void drawLeftColumn(Console& console, const Player& hero) {
    // An empty label marks a blank row.
    const std::array<StatRow, 17> rows{{
        {.label = "     STR:", .number = &hero.strength},
        {.label = "     INT:", .number = &hero.intelligence},
        {.label = "     WIS:", .number = &hero.wisdom},
        {.label = "     DEX:", .number = &hero.dexterity},
        {.label = "     CON:", .number = &hero.constitution},
        {.label = "     CHR:", .number = &hero.charisma},
        {},
        {.label = "     Level:", .number = &hero.level},
        {.label = "     Class: ", .text = &hero.className},
        {.label = "     Exp:  ", .number = &hero.experience},
        {.label = "     Hit Points: ", .number = &hero.hitPoints, .role = Role::HeroHitPoints},
        {.label = "     Magic Points: ",
         .number = &hero.magicPoints,
         .role = Role::HeroMagicPoints},
        {},
        {.label = "     Gold : ", .number = &hero.gold, .role = Role::HeroGold},
        {},
        {.label = "     Weapon: ", .text = &hero.weaponName},
        {.label = "     Armor : ", .text = &hero.armorName},
    }};
    for (const StatRow& row : rows) {
        console.setRole(row.role);
        console.printInline(row.label);
        if (row.number != nullptr) {
            console.printNumber(*row.number);
        }
        if (row.text != nullptr) {
            console.printInline(*row.text);
        }
        console.setRole(Role::Text);
        console.printLine();
    }
}

// The right column stands on fixed rows, whatever the left column does.
void drawRightColumn(Console& console, const Player& hero) {
    constexpr int kColumn = 30;
    // Told apart from the left column, one item a line.
    console.setRole(Role::Item);
    console.locate(3, kColumn);
    console.printLine(" Items:");
    console.locate(4, kColumn);
    console.printInline(" Fireball Potions: ");
    console.printNumber(hero.fireballPotions);
    console.printLine();
    console.locate(5, kColumn);
    console.printInline(" Healing Potions : ");
    console.printNumber(hero.healingPotions);
    console.printLine();
    console.locate(10, kColumn);
    console.printLine(" Spells:");

    // A learned spell stands on the row of its number, so a gap shows where
    // a spell has not been learned yet.
    for (const Spell& spell : kSpells) {
        if (knowsSpell(hero, spell)) {
            console.locate(10 + (spell.key[0] - '0'), kColumn);
            console.printInline(" ");
            console.printInline(spell.key);
            console.printInline(") ");
            console.printLine(spell.name);
        }
    }
    console.setRole(Role::Text);
}

}  // namespace

void showNameHeading(Console& console, const Player& hero) {
    console.setColor(14);
    console.clearScreen();
    console.locate(1, 15);
    console.printLine(Role::HeroName, hero.name);
    console.printLine();
}

void showInventory(Game& game) {
    Console& console = game.console;
    const Player& hero = game.player;
    showNameHeading(console, hero);
    drawLeftColumn(console, hero);
    drawRightColumn(console, hero);
    console.setColor(15);
    console.locate(22, 20);
    console.printLine(Role::Prompt, " Press [SPACE].");
    console.waitForSpace();
}

void showHelp(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    console.namePlace("help");
    console.setColor(10);
    console.locate(1, 30);
    console.printLine(Role::Title, " -= Help on Commands =-");
    console.setColor(9);
    struct HelpLine {
        int row;
        std::string_view text;
    };
    // The inner runs of blanks line up the second column of letters.
    constexpr std::array<HelpLine, 9> lines{{
        {.row = 3, .text = " N - North                     S - South"},
        {.row = 5, .text = " E - East                      W - West"},
        {.row = 7, .text = " I - Inventory & Stats         L - Look"},
        {.row = 9, .text = " A - Attack                    F - Flee"},
        {.row = 11, .text = " G - Get                       D - Drop"},
        {.row = 13, .text = " H - This Help Screen          T - Talk"},
        {.row = 15, .text = " C - Cast Spell                B - Buy"},
        {.row = 17, .text = " U - Up\\Use Item               D - Down"},
        {.row = 19, .text = " Q - Quit Game"},
    }};
    // The second column is its own span, told as an item of its own.
    constexpr std::size_t kSecondColumn = 30;
    for (const HelpLine& line : lines) {
        console.locate(line.row, 20);
        console.printInline(line.text.substr(0, kSecondColumn));
        if (line.text.size() > kSecondColumn) {
            console.printInline(Role::Item, line.text.substr(kSecondColumn));
        }
        console.lineEnd();
    }
    console.waitForEnter();
}

}  // namespace wyrm
