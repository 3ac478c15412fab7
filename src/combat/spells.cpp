// The C command: the spells a Cleric or a Mage has learned in the town.
#include <string>

#include "combat/magic.hpp"
#include "combat/messages.hpp"
#include "console/key_choice.hpp"
#include "hero/healing.hpp"
#include "hero/spell_catalogue.hpp"
#include "hero/standing_pause.hpp"
#include "hero/status_words.hpp"

namespace wyrm {

namespace {

// Only the undead are turned; the living monster seizes the moment, and
// nothing is spent.
CombatStep turnUndead(Game& game, const Spell& spell) {
    Console& console = game.console;
    Monster& monster = game.monster;
    if (!monster.undead) {
        beginMessage(console, 10);
        console.printLine(" This creature is not undead!");
        sayAboutMonster(game, " The ", " swings at you and.....");
        return CombatStep::MonsterSwing;
    }
    beginMessage(console, spell.castColor);
    sayAboutMonster(game, spell.castText, spell.castTextAfterName);
    monster.hitPoints = 0;
    game.player.magicPoints -= spell.cost;
    pauseAfterChange(game);
    return CombatStep::CombatVictory;
}

CombatStep heal(Game& game, const Spell& spell) {
    Player& hero = game.player;
    if (spell.effect == SpellEffect::HealAll) {
        hero.hitPoints = hero.maxHitPoints;
    } else {
        healOnePoint(hero);
    }
    hero.magicPoints -= spell.cost;
    beginMessage(game.console, spell.castColor);
    game.console.printLine(spell.castText);
    return CombatStep::ResumeCombat;
}

// The damage is dealt after the magic points are paid, and never shown.
CombatStep wound(Game& game, const Spell& spell) {
    beginMessage(game.console, spell.castColor);
    sayAboutMonster(game, spell.castText, spell.castTextAfterName);
    game.player.magicPoints -= spell.cost;
    const SpellDamage damage = spell.damage;
    game.monster.hitPoints -=
        damage.faces == 0 ? static_cast<float>(damage.base)
                          : static_cast<float>(game.dice.rollDie(damage.faces, damage.base));
    return CombatStep::MonsterWounded;
}

CombatStep cast(Game& game, const Spell& spell) {
    switch (spell.effect) {
        case SpellEffect::HealOnePoint:
        case SpellEffect::HealAll:
            return heal(game, spell);
        case SpellEffect::TurnUndead:
            return turnUndead(game, spell);
        case SpellEffect::Wound:
            return wound(game, spell);
    }
    return CombatStep::ResumeCombat;  // not reached: every effect is handled above
}

}  // namespace

CombatStep castSpell(Game& game) {
    Console& console = game.console;
    const Player& hero = game.player;
    const std::span<const Spell> spells = spellsOf(hero.className);
    if (spells.empty()) {
        beginMessage(console, 10);
        console.printLine(" You don't have the knowledge to cast spells!");
        return CombatStep::ResumeCombat;
    }

    beginMessage(console, 13);
    // Heard rather than seen, the prompt names the spells it offers and what
    // they cost against the hero's magic points, which the screen does not show.
    std::string keys;
    for (const Spell& spell : spells) {
        if (knowsSpell(hero, spell)) {
            keys += std::string(spell.key) + " " + std::string(spell.name) + " (" +
                    figureWords(spell.cost) + " magic points), ";
        }
    }
    console.describeKeys(keys + "0 none; " + hero.name + " has " + figureWords(hero.magicPoints) +
                         " magic points");
    console.printInline(Role::Prompt, " Press the spells number to cast it.");
    console.printLine(Role::Keys, " Press (0) for none.");
    // The numbers of spells not learned are ignored like any other key.
    const Spell* chosen = waitForChoice(
        console, spells, [&hero](const Spell& spell) { return knowsSpell(hero, spell); }, "0");
    if (chosen == nullptr) {
        return CombatStep::Turn;
    }
    // The price is asked first, even for Turn Undead against the living.
    if (hero.magicPoints < chosen->cost) {
        beginMessage(console, 10);
        console.printLine(" You don't enough magic points to cast that!");
        return CombatStep::ResumeCombat;
    }
    return cast(game, *chosen);
}

}  // namespace wyrm
