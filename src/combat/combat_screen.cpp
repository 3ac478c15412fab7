#include "combat/combat_screen.hpp"

#include "state/separator.hpp"

namespace wyrm {

namespace {

void numberLine(Console& console, std::string_view label, float value) {
    console.printInline(label);
    console.printNumber(value);
    console.lineEnd();
}

void textLine(Console& console, std::string_view label, std::string_view text) {
    console.printInline(label);
    console.printLine(text);
}

}  // namespace

void drawCombatScreen(Game& game) {
    Console& console = game.console;
    const Player& hero = game.player;
    const Monster& monster = game.monster;

    console.clearScreen();
    console.setColor(12);
    console.locate(1, 30);
    console.printLine("* Combat *");
    console.setColor(2);
    console.printLine(kTownSeparator);

    console.setColor(14);
    textLine(console, "     ", hero.name);
    // The potions stand to the right of the row just written: rows 4 and 5,
    // or lower where a long name took more than row 3 (so they never write
    // over the name, nor the hit points over the weapon).
    const auto besideTheRowAbove = [&console] { console.locate(console.screen().row() - 1, 30); };
    numberLine(console, "     Hit Points:", hero.hitPoints);
    besideTheRowAbove();
    numberLine(console, " Healing Potions :", hero.healingPotions);
    textLine(console, "     Weapon    :", hero.weaponName);
    besideTheRowAbove();
    numberLine(console, " Fireball Potions:", hero.fireballPotions);
    textLine(console, "     Armor     :", hero.armorName);

    console.setColor(6);
    console.printLine();
    textLine(console, "     ", monster.name);
    numberLine(console, "     Hit Points:", monster.hitPoints);
    numberLine(console, "     Damage    :", monster.damage);

    console.setColor(2);
    console.printLine(kTownSeparator);
    console.setColor(4);
    console.printLine();
    console.printLine(" Enter your combat command (A,F,U,C,I,H-Help)?");
}

}  // namespace wyrm
