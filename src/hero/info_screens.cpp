#include "hero/info_screens.hpp"

#include <array>
#include <string_view>

namespace wyrm {

namespace {

// One row of the left column: a label, then either a number or a text.
struct StatRow {
    std::string_view label;
    const float* number = nullptr;
    const std::string* text = nullptr;
};

// A learned spell stands on its own numbered row, so a gap shows where a
// spell has not been learned yet.
struct SpellLine {
    int row;
    bool known;
    std::string_view text;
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
        {.label = "     Hit Points: ", .number = &hero.hitPoints},
        {.label = "     Magic Points: ", .number = &hero.magicPoints},
        {},
        {.label = "     Gold : ", .number = &hero.gold},
        {},
        {.label = "     Weapon: ", .text = &hero.weaponName},
        {.label = "     Armor : ", .text = &hero.armorName},
    }};
    for (const StatRow& row : rows) {
        console.printInline(row.label);
        if (row.number != nullptr) {
            console.printNumber(*row.number);
        }
        if (row.text != nullptr) {
            console.printInline(*row.text);
        }
        console.printLine();
    }
}

// The right column stands on fixed rows, whatever the left column does.
void drawRightColumn(Console& console, const Player& hero) {
    constexpr int kColumn = 30;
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

    const KnownSpells& spells = hero.knownSpells;
    const std::array<SpellLine, 6> lines{{
        {.row = 11, .known = spells.magicMissile, .text = " 1) Magic Missile"},
        {.row = 12, .known = spells.lightningBolt, .text = " 2) Lighting Bolt"},
        {.row = 13, .known = spells.fireball, .text = " 3) Fireball"},
        {.row = 11, .known = spells.majorWoundsHeal, .text = " 1) Major Wounds Heal"},
        {.row = 12, .known = spells.healAll, .text = " 2) Heal All"},
        {.row = 13, .known = spells.turnUndead, .text = " 3) Turn Undead"},
    }};
    for (const SpellLine& line : lines) {
        if (line.known) {
            console.locate(line.row, kColumn);
            console.printLine(line.text);
        }
    }
}

}  // namespace

void showNameHeading(Console& console, const Player& hero) {
    console.setColor(14);
    console.clearScreen();
    console.locate(1, 15);
    console.printLine(hero.name);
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
    console.printLine(" Press [SPACE].");
    console.waitForSpace();
}

void showHelp(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    console.setColor(10);
    console.locate(1, 30);
    console.printLine(" -= Help on Commands =-");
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
    for (const HelpLine& line : lines) {
        console.locate(line.row, 20);
        console.printLine(line.text);
    }
    console.waitForEnter();
}

}  // namespace wyrm
