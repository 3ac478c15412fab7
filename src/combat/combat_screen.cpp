#include "combat/combat_screen.hpp"

#include "hero/status_words.hpp"
#include "state/separator.hpp"

namespace wyrm {

namespace {

void numberLine(Console& console, std::string_view label, float value, Role role = Role::Text) {
    console.setRole(role);
    console.printInline(label);
    console.printNumber(value);
    console.setRole(Role::Text);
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
    console.namePlace("combat");
    console.describeStatus(statusWords(hero));
    console.setColor(12);
    console.locate(1, 30);
    console.printLine(Role::Title, "* Combat *");
    console.setColor(2);
    console.printLine(kTownSeparator);

    console.setColor(14);
    console.printInline("     ");
    console.printLine(Role::HeroName, hero.name);
    // The potions stand to the right of the row just written: rows 4 and 5,
    // or lower where a long name took more than row 3 (so they never write
    // over the name, nor the hit points over the weapon).
    const auto besideTheRowAbove = [&console] { console.locate(console.screen().row() - 1, 30); };
    numberLine(console, "     Hit Points:", hero.hitPoints, Role::HeroHitPoints);
    besideTheRowAbove();
    numberLine(console, " Healing Potions :", hero.healingPotions, Role::Item);
    textLine(console, "     Weapon    :", hero.weaponName);
    besideTheRowAbove();
    numberLine(console, " Fireball Potions:", hero.fireballPotions, Role::Item);
    textLine(console, "     Armor     :", hero.armorName);

    console.setColor(6);
    console.printLine();
    console.printInline("     ");
    console.printLine(Role::MonsterName, monster.name);
    numberLine(console, "     Hit Points:", monster.hitPoints, Role::MonsterHitPoints);
    numberLine(console, "     Damage    :", monster.damage);

    console.setColor(2);
    console.printLine(kTownSeparator);
    console.setColor(4);
    console.printLine();
    // The same row as one print would leave it, the legend its own span.
    console.describeKeys("A attack, F flee, U use an item, C cast a spell, I inventory, H help");
    console.printInline(Role::Prompt, " Enter your combat command ");
    console.printLine(Role::Keys, "(A,F,U,C,I,H-Help)?");
}

}  // namespace wyrm
