// The C command: the spells a Cleric or a Mage has learned in the town.
#include <array>
#include <span>
#include <string>

#include "combat/magic.hpp"
#include "combat/messages.hpp"
#include "hero/healing.hpp"
#include "hero/hero_classes.hpp"

namespace wyrm {

namespace {

enum class Spell { MajorWoundsHeal, HealAll, TurnUndead, MagicMissile, LightningBolt, Fireball };

struct SpellRow {
    Spell spell;
    std::string_view key;  // the spell's number on the class's list
    bool KnownSpells::*learned;
    float cost;  // magic points
};

constexpr std::array<SpellRow, 3> kClericSpells{{
    {.spell = Spell::MajorWoundsHeal,
     .key = "1",
     .learned = &KnownSpells::majorWoundsHeal,
     .cost = 2},
    {.spell = Spell::HealAll, .key = "2", .learned = &KnownSpells::healAll, .cost = 4},
    {.spell = Spell::TurnUndead, .key = "3", .learned = &KnownSpells::turnUndead, .cost = 6},
}};

constexpr std::array<SpellRow, 3> kMageSpells{{
    {.spell = Spell::MagicMissile, .key = "1", .learned = &KnownSpells::magicMissile, .cost = 2},
    {.spell = Spell::LightningBolt, .key = "2", .learned = &KnownSpells::lightningBolt, .cost = 4},
    {.spell = Spell::Fireball, .key = "3", .learned = &KnownSpells::fireball, .cost = 6},
}};

// Laid out for the wrap at column 80: the run of six spaces ends the first
// row after "bluish" and starts the second with one blank.
constexpr std::string_view kLightningText =
    " A dark cloud forms about 2 feet in front of you. Without warning, a bluish      "
    "white blade of lightning strikes out at the ";
static_assert(kLightningText.size() == 125);

// The run of four spaces ends the first row after "fireball" and starts the
// second with one blank.
constexpr std::string_view kFireballText =
    " The area in front of you is engulfed in a ball of flames, as a huge fireball    "
    "hurls towards the ";
static_assert(kFireballText.size() == 99);

// The end of the chant always starts on a row of its own, so the run of
// spaces sits where it makes the wrap fall between "The" and "creature".
constexpr std::string_view kSpiritLiftedText =
    " turns to run, but with the power of your spell, the spirit is lifted. The      "
    " creature is dead!";

// Waits for "0" (no spell) or the number of a learned spell; the numbers of
// spells not learned are ignored like any other key.
const SpellRow* chooseSpell(Game& game, std::span<const SpellRow> spells) {
    for (;;) {
        const std::string key = game.console.pollKey();
        if (key == "0") {
            return nullptr;
        }
        for (const SpellRow& row : spells) {
            if (key == row.key && game.player.knownSpells.*row.learned) {
                return &row;
            }
        }
    }
}

CombatStep turnUndead(Game& game, float cost) {
    Console& console = game.console;
    Monster& monster = game.monster;
    if (!monster.undead) {
        // Nothing is spent, but the living monster seizes the moment.
        beginMessage(console, 10);
        console.printLine(" This creature is not undead!");
        sayAboutMonster(game, " The ", " swings at you and.....");
        return CombatStep::MonsterSwing;
    }
    beginMessage(console, 14);
    sayAboutMonster(game, " You chant the spell and at the last word. The ", kSpiritLiftedText);
    monster.hitPoints = 0;
    game.player.magicPoints -= cost;
    console.waitForEnter();
    return CombatStep::CombatVictory;
}

CombatStep cast(Game& game, const SpellRow& row) {
    Console& console = game.console;
    Player& hero = game.player;
    Monster& monster = game.monster;
    switch (row.spell) {
        case Spell::MajorWoundsHeal:
            healOnePoint(hero);
            hero.magicPoints -= row.cost;
            beginMessage(console, 11);
            console.printLine(
                " Your body is covered in a blue light which makes you feel a bit better.");
            return CombatStep::ResumeCombat;
        case Spell::HealAll:
            hero.hitPoints = hero.maxHitPoints;
            hero.magicPoints -= row.cost;
            beginMessage(console, 11);
            console.printLine(" Your body is covered in a blue light which heals you all.");
            return CombatStep::ResumeCombat;
        case Spell::TurnUndead:
            return turnUndead(game, row.cost);
        case Spell::MagicMissile:
            beginMessage(console, 13);
            sayAboutMonster(game, " I magic dart of fire flys from your fingers towards the ",
                            " hitting him.");
            hero.magicPoints -= row.cost;
            monster.hitPoints -= static_cast<float>(game.dice.rollDie(6, 1));
            return CombatStep::MonsterWounded;
        case Spell::LightningBolt:
            beginMessage(console, 13);
            sayAboutMonster(game, kLightningText, ".");
            hero.magicPoints -= row.cost;
            monster.hitPoints -= static_cast<float>(game.dice.rollDie(20, 3));
            return CombatStep::MonsterWounded;
        case Spell::Fireball:
            beginMessage(console, 13);
            sayAboutMonster(game, kFireballText, " hitting him for 20 damage!");
            hero.magicPoints -= row.cost;
            monster.hitPoints -= 20;
            return CombatStep::MonsterWounded;
    }
    return CombatStep::ResumeCombat;  // not reached: every spell is handled above
}

}  // namespace

CombatStep castSpell(Game& game) {
    Console& console = game.console;
    const std::string& className = game.player.className;
    std::span<const SpellRow> spells;
    if (className == hero_class::kMage) {
        spells = kMageSpells;
    } else if (className == hero_class::kCleric) {
        spells = kClericSpells;
    } else {
        beginMessage(console, 10);
        console.printLine(" You don't have the knowledge to cast spells!");
        return CombatStep::ResumeCombat;
    }

    beginMessage(console, 13);
    console.printLine(" Press the spells number to cast it. Press (0) for none.");
    const SpellRow* chosen = chooseSpell(game, spells);
    if (chosen == nullptr) {
        return CombatStep::Turn;
    }
    // The price is asked first, even for Turn Undead against the living.
    if (game.player.magicPoints < chosen->cost) {
        beginMessage(console, 10);
        console.printLine(" You don't enough magic points to cast that!");
        return CombatStep::ResumeCombat;
    }
    return cast(game, *chosen);
}

}  // namespace wyrm
