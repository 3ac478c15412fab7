/*
 * Runs the world as a chain of locations: each one is looked up by its id, played until it yields
 * the id of the next, and left before that one starts. A scene prints one outcome and moves on,
 * while an ordinary place runs its entry step, draws its screen and waits for a key that leads
 * somewhere. Coming back with the same id is how a screen gets redrawn, so entry steps and
 * conditional items run again then too. The console and the hero live in the Game that is passed
 * along, and nothing is kept here between locations.
 */
#include "world/engine.hpp"

#include <string>

#include "combat/encounter.hpp"
#include "console/command_key.hpp"
#include "hero/info_screens.hpp"
#include "hero/status_words.hpp"
#include "services/business_menus.hpp"
#include "state/separator.hpp"
#include "world/conditions.hpp"
#include "world/legend_words.hpp"
#include "world/location_table.hpp"
#include "world/mayor.hpp"

namespace wyrm {
namespace {

constexpr std::string_view kDungeonSeparator =
    "+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+";
// Holds both templates to one line width, so changing the length of either separator alone stops
// the build.
static_assert(kDungeonSeparator.size() == kTownSeparator.size());

// The colours and positions that set the two templates apart.
struct ScreenStyle {
    int titleColumn;
    int titleColor;
    std::string_view separator;
    int separatorColor;
    int textColor;
    int promptColor;
};

constexpr ScreenStyle kTownStyle{.titleColumn = 30,
                                 .titleColor = 10,
                                 .separator = kTownSeparator,
                                 .separatorColor = 5,
                                 .textColor = 2,
                                 .promptColor = 2};
constexpr ScreenStyle kDungeonStyle{.titleColumn = 28,
                                    .titleColor = 9,
                                    .separator = kDungeonSeparator,
                                    .separatorColor = 14,
                                    .textColor = 10,
                                    .promptColor = 6};

void runEntryStep(Game& game, EntryStep step) {
    switch (step) {
        case EntryStep::Nothing:
            return;
        case EntryStep::EncounterCheck:
            encounterCheck(game);
            return;
        case EntryStep::ConstructionNotice:
            constructionNotice(game);
            return;
    }
}

void drawScreen(Game& game, const Location& place, const ScreenStyle& style) {
    Console& console = game.console;
    console.clearScreen();
    // The number is the enumerator's value, so reordering LocationId changes the name given here.
    console.namePlace("place " + std::to_string(static_cast<int>(place.id)));
    // The town sets the colour before moving to the title, the dungeon after;
    // both leave the same screen.
    console.locate(1, style.titleColumn);
    console.setColor(style.titleColor);
    console.printLine(Role::Title, place.title);
    console.setColor(style.separatorColor);
    console.printLine(style.separator);
    console.setColor(style.textColor);
    for (const std::string_view& item : place.descriptionItems) {
        if (!item.empty()) {
            console.printLine(item);
        }
    }
    // Tested one by one, so a find's effect is seen by the items after it.
    for (const ConditionalItem& item : place.conditionalItems) {
        // A find whose effect sets the flag that its condition wants clear shows once: the test
        // passes now, the flag is set below, and the next drawing of the place skips the item and
        // its reward.
        if (!item.text.empty() && holds(game, item.condition)) {
            console.printLine(Role::Notice, item.text);
            apply(game, item.effects);
        }
    }
    console.setColor(style.separatorColor);
    console.printLine(style.separator);
    // Only the first slot is looked at, so a menu has to start there; a place without one also
    // skips the blank line and the colour change.
    if (!place.menuLines[0].empty()) {
        console.setColor(3);
        console.printLine();
        for (const std::string_view& line : place.menuLines) {
            if (!line.empty()) {
                console.printLine(line);
            }
        }
    }
    console.setColor(style.promptColor);
    console.printLine();
    console.printLine(Role::Prompt, " What would you like to do?");
    const LegendWords words = legendWords(place.legend);
    console.describeKeys(words.keys);
    console.describeExits(words.exits);
    console.printLine(Role::Keys, place.legend);
}

void drawScreen(Game& game, const Location& place) {
    switch (place.layout) {
        case Layout::None:
            return;
        case Layout::TownScreen:
            drawScreen(game, place, kTownStyle);
            return;
        case Layout::DungeonScreen:
            drawScreen(game, place, kDungeonStyle);
            return;
    }
}

// Takes the first outcome whose condition holds, so order decides when several would. The town
// gate has a single outcome with an empty condition: its message is printed, Enter is awaited and
// the hero is back at TownSquare. An unused slot has an empty condition too, so an unconditional
// outcome must come before it.
LocationId runInterlude(Game& game, const Interlude& interlude) {
    Console& console = game.console;
    console.setColor(interlude.color);
    console.printLine();
    for (const Outcome& outcome : interlude.outcomes) {
        if (holds(game, outcome.condition)) {
            console.printLine(outcome.message);
            console.waitForEnter();
            return outcome.next;
        }
    }
    // The table's last outcome always holds (checked when the game is built).
    return interlude.outcomes[0].next;
}

LocationId runRoutine(Game& game, Routine routine, LocationId here) {
    switch (routine) {
        case Routine::None:
            return here;
        case Routine::ArmorShopMenu:
            return armorShopMenu(game);
        case Routine::WeaponShopMenu:
            return weaponShopMenu(game);
        case Routine::HolyAltarMenu:
            return holyAltarMenu(game);
        case Routine::MysticCandleMenu:
            return mysticCandleMenu(game);
        case Routine::MayorTalk:
            return mayorTalk(game);
    }
    return here;
}

LocationId readCommands(Game& game, const Location& place) {
    for (;;) {
        game.console.describeStatus(statusWords(game.player));
        const char command = commandKey(game.console.pollKey());
        if (command == 0) {
            continue;  // keys without a character never match a command
        }
        // The place's own keys go first and would win over the common letters below. T at the
        // North Square has a routine, so MayorTalk runs and the binding's default destination is
        // ignored; N there has none, so DungeonEntrance is returned.
        for (const KeyBinding& binding : place.bindings) {
            if (binding.key != '\0' && binding.key == command) {
                return binding.routine == Routine::None
                           ? binding.to
                           : runRoutine(game, binding.routine, place.id);
            }
        }
        switch (command) {
            case 'I':
                showInventory(game);
                return place.id;
            case 'L':
                return place.id;
            case 'H':
                showHelp(game);
                return place.id;
            case 'Q':
                quitGame();  // never returns
            default:
                break;  // not a command here: nothing happens
        }
    }
}

}  // namespace

LocationId runLocation(Game& game, LocationId id) {
    const Location& place = locationRecord(id);
    // Scenes leave here, so an onEntry step given to one would never run.
    if (isInterlude(place)) {
        return runInterlude(game, place.interlude);
    }
    // Must precede the drawing, which clears the console: the construction notice would otherwise
    // replace the Stairwell's screen instead of being replaced by it.
    runEntryStep(game, place.onEntry);
    drawScreen(game, place);
    return readCommands(game, place);
}

void runWorld(Game& game, LocationId start) {
    // Each location returns before the next is entered, so a game of any
    // length runs at the same depth.
    for (LocationId next = start;;) {
        next = runLocation(game, next);
    }
}

}  // namespace wyrm
