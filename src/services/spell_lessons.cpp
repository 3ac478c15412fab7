/*
 * Sells one spell from a class's list and returns the location the list names. studySpells draws
 * the list through showList, waits for a choice, takes the price and marks the spell as known; the
 * SpellList passed in decides which teacher is speaking.
 */
#include "services/spell_lessons.hpp"

#include "console/key_choice.hpp"
#include "hero/spell_catalogue.hpp"
#include "hero/standing_pause.hpp"
#include "services/purchase_prompt.hpp"

namespace wyrm {

namespace {

void showList(Console& console, const SpellList& list) {
    console.clearScreen();
    console.setColor(14);
    console.locate(1, 30);
    console.printLine(Role::Title, list.title);
    for (const Spell& spell : spellsOf(list.className)) {
        console.printLine();
        console.printLine(spell.lessonLine);
    }
    console.printLine();
    console.printLine(Role::Prompt, " Pray tell which do you which to study?");
    console.describeKeys("a spell's number to study it, 0 for none");
    console.printLine(Role::Keys, " Press (0) for none.");
}

}  // namespace

LocationId studySpells(Game& game, const SpellList& list) {
    Console& console = game.console;
    Player& hero = game.player;
    showList(console, list);
    // Keys of spells beyond the hero's gold are ignored like any other key.
    const Spell* spell = waitForChoice(
        console, spellsOf(list.className),
        [&hero](const Spell& offered) { return canAfford(hero.gold, offered.price); }, "0");
    if (spell == nullptr) {
        return list.business;
    }
    // The filter above has already held the price against the hero's gold, so it is not tested
    // again here.
    hero.gold -= spell->price;
    // `spell->known` is a pointer to member and is read first, since `->` binds tighter than `.*`;
    // it selects which flag of knownSpells is set.
    hero.knownSpells.*spell->known = true;
    console.setColor(14);
    console.printLine();
    console.printLine(
        " Your enter a chamber were you read books upon books till you got the spell down"
        " and cast it with easy.");
    pauseAfterChange(game);
    return list.business;
}

}  // namespace wyrm
