#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "console/menu_line.hpp"
#include "hero/hero_classes.hpp"
#include "state/player.hpp"

namespace wyrm {

// What a cast does.
enum class SpellEffect {
    HealOnePoint,  // one hit point more, never above the maximum
    HealAll,       // hit points back to the maximum
    TurnUndead,    // an undead monster dies at once; a living one strikes back
    Wound,         // the monster loses the spell's damage
};

// The hit points a wounding spell takes: rollDie(faces, base), or `base`
// itself without a roll when faces is 0.
struct SpellDamage {
    int faces = 0;
    int base = 0;
};

// One spell, as the town teaches it, the fight casts it and the Inventory &
// Stats screen lists it. Each class's spells are numbered 1-3 on all three.
struct Spell {
    std::string_view className;   // the class that learns and casts it
    std::string_view key;         // its number on the class's list
    std::string_view name;        // on the Inventory & Stats screen
    std::string_view lessonLine;  // on the teacher's list, price included
    float price;                  // in gold, at each lesson
    float cost;                   // in magic points, at each cast
    bool KnownSpells::*known;     // the hero's mark of it
    SpellEffect effect;
    SpellDamage damage{};
    // The cast's message in its colour: for a heal the whole line, for a
    // spell at the monster the text before the monster's name and after it.
    int castColour = 0;
    std::string_view castText{};
    std::string_view castTextAfterName{};
};

// Laid out for the wrap at column 80: the run of six spaces ends the first
// row after "bluish" and starts the second with one blank.
inline constexpr std::string_view kLightningText =
    " A dark cloud forms about 2 feet in front of you. Without warning, a bluish      "
    "white blade of lightning strikes out at the ";
static_assert(kLightningText.size() == 125);

// The run of four spaces ends the first row after "fireball" and starts the
// second with one blank.
inline constexpr std::string_view kFireballText =
    " The area in front of you is engulfed in a ball of flames, as a huge fireball    "
    "hurls towards the ";
static_assert(kFireballText.size() == 99);

// The end of the chant always starts on a row of its own, so the run of
// spaces sits where it makes the wrap fall between "The" and "creature".
inline constexpr std::string_view kSpiritLiftedText =
    " turns to run, but with the power of your spell, the spirit is lifted. The      "
    " creature is dead!";

// Every spell of the game, each class's together in the order of its list.
// The Mage's come first: the Inventory & Stats screen draws them first.
// The names are the game's own, "Lighting Bolt" included; the Mage's
// teacher indents her list by one, the Cleric's by five.
inline constexpr std::array kSpells{
    Spell{.className = hero_class::kMage,
          .key = "1",
          .name = "Magic Missile",
          .lessonLine = " 1) Magic Missile....100gp",
          .price = 100,
          .cost = 2,
          .known = &KnownSpells::magicMissile,
          .effect = SpellEffect::Wound,
          .damage = {.faces = 6, .base = 1},
          .castColour = 13,
          .castText = " I magic dart of fire flys from your fingers towards the ",
          .castTextAfterName = " hitting him."},
    Spell{.className = hero_class::kMage,
          .key = "2",
          .name = "Lighting Bolt",
          .lessonLine = " 2) Lighting Bolt....300gp",
          .price = 300,
          .cost = 4,
          .known = &KnownSpells::lightningBolt,
          .effect = SpellEffect::Wound,
          .damage = {.faces = 20, .base = 3},
          .castColour = 13,
          .castText = kLightningText,
          .castTextAfterName = "."},
    Spell{.className = hero_class::kMage,
          .key = "3",
          .name = "Fireball",
          .lessonLine = " 3) Fireball....500gp",
          .price = 500,
          .cost = 6,
          .known = &KnownSpells::fireball,
          .effect = SpellEffect::Wound,
          .damage = {.faces = 0, .base = 20},
          .castColour = 13,
          .castText = kFireballText,
          .castTextAfterName = " hitting him for 20 damage!"},
    Spell{.className = hero_class::kCleric,
          .key = "1",
          .name = "Major Wounds Heal",
          .lessonLine = "     1) Major Wounds Heal (+5 hp)....100gp",
          .price = 100,
          .cost = 2,
          .known = &KnownSpells::majorWoundsHeal,
          .effect = SpellEffect::HealOnePoint,
          .castColour = 11,
          .castText = " Your body is covered in a blue light which makes you feel a bit better."},
    Spell{.className = hero_class::kCleric,
          .key = "2",
          .name = "Heal All",
          .lessonLine = "     2) Heal All....350gp",
          .price = 350,
          .cost = 4,
          .known = &KnownSpells::healAll,
          .effect = SpellEffect::HealAll,
          .castColour = 11,
          .castText = " Your body is covered in a blue light which heals you all."},
    Spell{.className = hero_class::kCleric,
          .key = "3",
          .name = "Turn Undead",
          .lessonLine = "     3) Turn Undead....500gp",
          .price = 500,
          .cost = 6,
          .known = &KnownSpells::turnUndead,
          .effect = SpellEffect::TurnUndead,
          .castColour = 14,
          .castText = " You chant the spell and at the last word. The ",
          .castTextAfterName = kSpiritLiftedText},
};

// The spells of one class, in the order of its list; none for a class
// without magic.
[[nodiscard]] constexpr std::span<const Spell> spellsOf(std::string_view className) {
    std::size_t first = 0;
    while (first < kSpells.size() && kSpells[first].className != className) {
        ++first;
    }
    std::size_t end = first;
    while (end < kSpells.size() && kSpells[end].className == className) {
        ++end;
    }
    return std::span<const Spell>(kSpells).subspan(first, end - first);
}

[[nodiscard]] inline bool knowsSpell(const Player& hero, const Spell& spell) {
    return hero.knownSpells.*spell.known;
}

namespace spell_checks {

// Each class's spells stand together, numbered 1, 2, 3 in order, so that one
// number means one spell in the lesson, the cast and the list.
constexpr bool listsAreNumberedInOrder() {
    for (const Spell& spell : kSpells) {
        std::size_t ofClass = 0;
        for (const Spell& other : kSpells) {
            ofClass += other.className == spell.className ? 1U : 0U;
        }
        const std::span<const Spell> list = spellsOf(spell.className);
        if (list.size() != ofClass) {
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].key.size() != 1 || list[i].key[0] != static_cast<char>('1' + i)) {
                return false;
            }
        }
    }
    return true;
}

// Exactly the classes that start with magic points have spells to spend them on.
constexpr bool castersHaveSpells() {
    for (const Spell& spell : kSpells) {
        if (!isHeroClassName(spell.className)) {
            return false;
        }
    }
    for (const HeroClass& heroClass : kHeroClasses) {
        if ((heroClass.magicPoints > 0) == spellsOf(heroClass.name).empty()) {
            return false;
        }
    }
    return true;
}

// Every mark of the hero's record belongs to one spell, and no spell shares one.
constexpr bool eachSpellHasAMarkOfItsOwn() {
    for (std::size_t i = 0; i < kSpells.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (kSpells[i].known == kSpells[j].known) {
                return false;
            }
        }
    }
    return sizeof(KnownSpells) == kSpells.size() * sizeof(bool);
}

// The teacher's line names the spell by its number and name and asks its
// price after four dots; the cast has a price and a message; only a
// wounding spell does damage.
constexpr bool rowsAgree() {
    for (const Spell& spell : kSpells) {
        const bool wounds = spell.effect == SpellEffect::Wound;
        if (!menu_line::namesChoice(spell.lessonLine, spell.key, spell.name) ||
            !menu_line::asksPrice(spell.lessonLine, "....", spell.price) || spell.cost <= 0 ||
            spell.castText.empty() || wounds != (spell.damage.base > 0) ||
            (!wounds && spell.damage.faces != 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace spell_checks

static_assert(spell_checks::listsAreNumberedInOrder());
static_assert(spell_checks::castersHaveSpells());
static_assert(spell_checks::eachSpellHasAMarkOfItsOwn());
static_assert(spell_checks::rowsAgree());

}  // namespace wyrm
