#include "services/spell_lessons.hpp"

#include "services/purchase_prompt.hpp"

namespace wyrm {

namespace {

void showList(Console& console, const SpellList& list) {
    console.clearScreen();
    console.setColor(14);
    console.locate(1, 30);
    console.printLine(list.title);
    for (const SpellLesson& lesson : list.lessons) {
        console.printLine();
        console.printLine(lesson.line);
    }
    console.printLine();
    console.printLine(" Pray tell which do you which to study?");
    console.printLine(" Press (0) for none.");
}

// The lesson chosen, or nullptr for "0". Keys of spells beyond the hero's
// gold are ignored like any other key.
const SpellLesson* chooseLesson(Game& game, const SpellList& list) {
    for (;;) {
        const std::string key = game.console.pollKey();
        for (const SpellLesson& lesson : list.lessons) {
            if (key == lesson.key && canAfford(game.player.gold, lesson.price)) {
                return &lesson;
            }
        }
        if (key == "0") {
            return nullptr;
        }
    }
}

}  // namespace

LocationId studySpells(Game& game, const SpellList& list) {
    Console& console = game.console;
    showList(console, list);
    const SpellLesson* lesson = chooseLesson(game, list);
    if (lesson == nullptr) {
        return list.business;
    }
    game.player.gold -= lesson->price;
    game.player.knownSpells.*(lesson->spell) = true;
    console.setColor(14);
    console.printLine();
    console.printLine(
        " Your enter a chamber were you read books upon books till you got the spell down"
        " and cast it with easy.");
    console.waitForEnter();
    return list.business;
}

}  // namespace wyrm
