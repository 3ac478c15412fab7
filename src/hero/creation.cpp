/*
 * Builds a new hero directly in the shared Game record, one screen after another. The name is read
 * first because the roll screen's heading prints it. Rolling and showing then repeat until the
 * player keeps a set, and only after that does the class add its bonus to the kept scores. Gold,
 * level, bare hands and cleared event flags and spells come last.
 */
#include "hero/creation.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "console/command_key.hpp"
#include "console/key_choice.hpp"
#include "hero/hero_classes.hpp"
#include "hero/info_screens.hpp"

namespace wyrm {

namespace {

void rollScores(Game& game) {
    Player& hero = game.player;
    // Zeroed on every pass, since the roll is added on: a re-roll replaces the old hit points
    // instead of piling onto them.
    hero.hitPoints = hero.maxHitPoints = 0;
    game.dice.reseedDice();
    const auto hitPoints = static_cast<float>(game.dice.drawDie(35, 10));
    hero.hitPoints += hitPoints;
    hero.maxHitPoints += hitPoints;
    // The draws fall in this order after the hit points, so reordering the list changes which
    // score gets which draw.
    for (float* score : {&hero.strength, &hero.intelligence, &hero.wisdom, &hero.dexterity,
                         &hero.constitution, &hero.charisma}) {
        *score = static_cast<float>(game.dice.drawDie(18, 3));
    }
}

void showRolls(Game& game) {
    Console& console = game.console;
    const Player& hero = game.player;
    showNameHeading(console, hero);
    const std::array<std::pair<std::string_view, float>, 7> rows{{
        {" STR: ", hero.strength},
        {" INT: ", hero.intelligence},
        {" WIS: ", hero.wisdom},
        {" DEX: ", hero.dexterity},
        {" CON: ", hero.constitution},
        {" CHR: ", hero.charisma},
        {" HP : ", hero.hitPoints},
    }};
    for (const auto& [label, value] : rows) {
        // Compares addresses, not values: a strength of 12 beside 12 hit points must not take the
        // hit point colour.
        const bool hitPoints = &value == &rows.back().second;
        console.setRole(hitPoints ? Role::HeroHitPoints : Role::Text);
        console.printInline(label);
        console.printNumber(value);
        console.setRole(Role::Text);
        console.printLine();
    }
    console.setColor(15);
    console.printLine();
    console.describeKeys("K to keep, R to roll again");
    console.printLine(Role::Keys, " Press [K]eep OR [R]e-roll.");
}

// True when the player keeps the scores, false for a re-roll.
bool keepRolls(Console& console) {
    const std::string key = waitForKey(console, [](const std::string& pressed) {
        return commandKey(pressed) == 'K' || commandKey(pressed) == 'R';
    });
    // The wait lets only K or R through, so anything but K here means a re-roll.
    return commandKey(key) == 'K';
}

void chooseClass(Game& game) {
    Console& console = game.console;
    Player& hero = game.player;
    console.setColor(13);
    console.clearScreen();
    console.printLine();
    console.printLine(Role::Prompt, " Choose your character's class:");
    std::string keys;
    for (const HeroClass& heroClass : kHeroClasses) {
        // Grows into "1 Fighter, 2 Mage, 3 Cleric, 4 Thief".
        keys += std::string(keys.empty() ? "" : ", ") + std::string(heroClass.key) + " " +
                std::string(heroClass.name);
        console.printInline(" ");
        console.printInline(heroClass.key);
        console.printInline(") - ");
        console.printLine(heroClass.name);
    }
    console.describeKeys(keys);
    const HeroClass& heroClass = *waitForChoice(console, kHeroClasses, kAnyChoice);
    hero.className = heroClass.name;
    // Goes through the table's member pointer: a Mage who kept wisdom 12 now has 13.
    hero.*heroClass.bonusScore += 1;
    // For a Fighter or Thief the field is left as it was, not set to 0.
    if (heroClass.magicPoints > 0) {
        hero.magicPoints = heroClass.magicPoints;
    }
}

void setStartingValues(Game& game) {
    Player& hero = game.player;
    hero.gold = 0;
    hero.gold += static_cast<float>(game.dice.drawDie(400, 100));
    hero.level = 1;
    hero.armorRating = 0;
    hero.weaponDamage = 1;
    hero.weaponName = "Hands";
    game.flags = EventFlags{};
    hero.knownSpells = KnownSpells{};
}

}  // namespace

void createCharacter(Game& game) {
    Console& console = game.console;
    console.clearScreen();
    console.setColor(14);
    console.printLine();
    console.setRole(Role::Prompt);
    game.player.name = console.readLine("Enter your name adventurer: ");
    console.setRole(Role::Text);
    do {
        rollScores(game);
        showRolls(game);
    } while (!keepRolls(console));
    chooseClass(game);
    setStartingValues(game);
}

}  // namespace wyrm
