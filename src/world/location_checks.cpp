// Compile-time checks of the location table: a mistake in a row stops the
// build instead of showing up as a dead end in play.
#include <algorithm>
#include <iterator>

#include "console/screen.hpp"
#include "hero/hero_classes.hpp"
#include "world/location_table.hpp"

namespace wyrm {
namespace {

// Rows a text printed from column 1 takes, its line end included.
constexpr int rowsOf(std::string_view text) {
    // Division rounded up: at 80 columns, 80 characters give (80 + 79) / 80 = 1 row and 81 give 2.
    // An empty text still takes the row of its line end.
    return text.empty() ? 1 : static_cast<int>((text.size() + kColumns - 1) / kColumns);
}

// Counts the filled lines wherever they stand; it does not stop at the first empty one.
template <std::size_t N>
constexpr int used(const std::array<std::string_view, N>& lines) {
    int count = 0;
    for (const std::string_view& line : lines) {
        count += line.empty() ? 0 : 1;
    }
    return count;
}

// The same count for the plain arrays of a Location, where the member that marks a slot as filled
// depends on the slot's type.
template <typename T, std::size_t N>
constexpr int used(const T (&slots)[N]) {
    int count = 0;
    for (const T& slot : slots) {
        // if constexpr is needed here: only the branch for T is compiled, and the other branches
        // name members that T does not have. The final else serves Outcome.
        if constexpr (std::is_same_v<T, std::string_view>) {
            count += slot.empty() ? 0 : 1;
        } else if constexpr (std::is_same_v<T, KeyBinding>) {
            count += slot.key == '\0' ? 0 : 1;
        } else if constexpr (std::is_same_v<T, ConditionalItem>) {
            count += slot.text.empty() ? 0 : 1;
        } else {
            count += slot.message.empty() ? 0 : 1;
        }
    }
    return count;
}

// Once an empty slot has been seen, a filled one after it fails the check, for the key bindings
// and then for the description items.
constexpr bool slotsAreContiguous() {
    for (const Location& place : kLocations) {
        bool ended = false;
        for (const KeyBinding& binding : place.bindings) {
            if (ended && binding.key != '\0') {
                return false;
            }
            ended = binding.key == '\0';
        }
        // Without this reset, a place with a spare binding slot would enter the next loop already
        // ended, and its first description item would be refused.
        ended = false;
        for (const std::string_view& item : place.descriptionItems) {
            if (ended && !item.empty()) {
                return false;
            }
            ended = item.empty();
        }
    }
    return true;
}

// A row's id must equal its index, which also rules out duplicate ids. The filled test is needed
// besides: a blank row has the id with value 0 and would pass at index 0 on the id alone.
constexpr bool everyIdHasItsRow() {
    for (std::size_t i = 0; i < kLocations.size(); ++i) {
        const Location& place = kLocations[i];
        const bool filled = !place.title.empty() || !place.interlude.outcomes[0].message.empty();
        if (!filled || static_cast<std::size_t>(place.id) != i) {
            return false;
        }
    }
    // The two source tables together must account for the whole joined table, so no row is left
    // over or dropped: 9 town and 27 dungeon rows need 36.
    return std::size(kTownLocations) + std::size(kDungeonLocations) == kLocations.size();
}

constexpr bool screensAndInterludesAreWellFormed() {
    for (const Location& place : kLocations) {
        if (isInterlude(place)) {
            const int outcomes = used(place.interlude.outcomes);
            // Must come before the lookup below, which would otherwise read index -1.
            if (outcomes == 0) {
                return false;
            }
            const Condition& last = place.interlude.outcomes[outcomes - 1].condition;
            // Bounds are not looked at here because conditionsAreWellFormed refuses bounds without
            // an ability. An unconditional last outcome is what keeps runInterlude from running
            // past the filled slots.
            const bool lastAlwaysHolds = last.className.empty() && last.ability == Ability::None &&
                                         last.flagClear == EventFlag::None;
            if (!lastAlwaysHolds || !place.title.empty() || used(place.bindings) != 0) {
                return false;
            }
            for (int i = 0; i < outcomes; ++i) {
                // An interlude may not lead to another one. reactionRows relies on this: it counts
                // one message and then the entry step of the landing place, not a chain of
                // messages.
                if (isInterlude(locationRecord(place.interlude.outcomes[i].next))) {
                    return false;
                }
            }
        } else {
            if (place.title.empty() || place.legend.empty() || used(place.descriptionItems) == 0) {
                return false;
            }
            const bool dungeonTitle = place.title == kDungeonTitle;
            // Works both ways: the dungeon title on a town screen fails, and so does another title
            // on a dungeon screen.
            if (dungeonTitle != (place.layout == Layout::DungeonScreen)) {
                return false;
            }
            if (place.layout == Layout::DungeonScreen && used(place.menuLines) != 0) {
                return false;
            }
        }
    }
    return true;
}

// A condition names a class the hero can have, and gives bounds only with
// the ability they bound (bounds without one would be ignored).
constexpr bool isWellFormed(const Condition& condition) {
    const bool knownClass = condition.className.empty() || isHeroClassName(condition.className);
    const bool bounded = condition.greaterThan.has_value() || condition.lessThan.has_value();
    // The equality also refuses an ability without a bound, for which holds would compare nothing.
    // Giving both bounds at once is allowed and makes a range.
    return knownClass && bounded == (condition.ability != Ability::None);
}

// Unused slots need no skipping, since their default condition has no class, ability or bound and
// is well formed.
constexpr bool conditionsAreWellFormed() {
    for (const Location& place : kLocations) {
        for (const ConditionalItem& item : place.conditionalItems) {
            if (!isWellFormed(item.condition)) {
                return false;
            }
        }
        for (const Outcome& outcome : place.interlude.outcomes) {
            if (!isWellFormed(outcome.condition)) {
                return false;
            }
        }
    }
    return true;
}

// Keys are upper case, unique, never one of the common commands, and the
// legend names exactly the location's own keys besides I, L and H.
constexpr bool keysMatchTheLegends() {
    for (const Location& place : kLocations) {
        std::string_view legend = place.legend;
        for (const KeyBinding& binding : place.bindings) {
            if (binding.key == '\0') {
                continue;
            }
            const char key = binding.key;
            // readCommands tries a place's own keys first, so a binding on one of these letters
            // would take the common command away.
            if (key < 'A' || key > 'Z' || key == 'I' || key == 'L' || key == 'H' || key == 'Q') {
                return false;
            }
            const auto same = [key](const KeyBinding& other) { return other.key == key; };
            // The count includes the binding itself, so 1 means unique. Unused slots hold '\0' and
            // cannot equal a letter.
            if (std::count_if(std::begin(place.bindings), std::end(place.bindings), same) != 1) {
                return false;
            }
            if (legend.find(std::string_view(&binding.key, 1)) == std::string_view::npos) {
                return false;
            }
        }
        // Interludes show no legend, so the format checks below do not apply to them.
        if (isInterlude(place)) {
            continue;
        }
        // Both ends must match before the cut below: they cannot overlap, so the legend is then at
        // least 2 + 8 characters long and the subtraction cannot wrap around.
        if (!legend.starts_with(" (") || !legend.ends_with(",H-help)")) {
            return false;
        }
        // Drops the 2 characters of the opening and the 8 of the closing: " (N,S,I,L,H-help)" has
        // 17, which leaves the 7 of "N,S,I,L". Letters then stand at even positions and commas at
        // odd ones.
        const std::string_view letters = legend.substr(2, legend.size() - 2 - 8);
        for (std::size_t i = 0; i < letters.size(); i += 2) {
            const char letter = letters[i];
            // The last letter has no comma after it within the cut, hence the length test first.
            if (i + 1 < letters.size() && letters[i + 1] != ',') {
                return false;
            }
            const auto bound = [letter](const KeyBinding& b) { return b.key == letter; };
            const bool own =
                std::any_of(std::begin(place.bindings), std::end(place.bindings), bound);
            if (!own && letter != 'I' && letter != 'L') {
                return false;
            }
        }
    }
    return true;
}

constexpr char opposite(char key) {
    switch (key) {
        case 'N':
            return 'S';
        case 'S':
            return 'N';
        case 'E':
            return 'W';
        case 'W':
            return 'E';
        case 'U':
            return 'D';
        case 'D':
            return 'U';
        default:
            return '\0';
    }
}

// Whether the way from `to` in the opposite direction reaches `from`,
// directly or through one of an interlude's outcomes.
constexpr bool leadsBack(LocationId from, char key, LocationId to) {
    // Covers an interlude outcome that leaves the hero where he was: no way back is needed.
    if (to == from) {
        return true;
    }
    for (const KeyBinding& binding : locationRecord(to).bindings) {
        // A binding with a routine never uses its target, so it cannot count as a way back.
        if (binding.key != opposite(key) || binding.routine != Routine::None) {
            continue;
        }
        if (binding.to == from) {
            return true;
        }
        for (const Outcome& outcome : locationRecord(binding.to).interlude.outcomes) {
            // Unused outcomes hold the default id, value 0, and without the message test would
            // pass as a way back to that location.
            if (!outcome.message.empty() && outcome.next == from) {
                return true;
            }
        }
    }
    return false;
}

// Every way out has its way back in the opposite direction; through an interlude
// every outcome either stays put or lands where the way back starts.
constexpr bool everyExitHasItsWayBack() {
    // Leaving by N, for example, needs an S binding at the target. When E runs into an interlude,
    // an outcome that stays put passes at once, and one that moves on needs a W binding where it
    // lands, which may itself pass through an interlude.
    for (const Location& place : kLocations) {
        for (const KeyBinding& binding : place.bindings) {
            if (binding.key == '\0' || binding.routine != Routine::None) {
                continue;
            }
            const Location& target = locationRecord(binding.to);
            if (!isInterlude(target)) {
                if (!leadsBack(place.id, binding.key, target.id)) {
                    return false;
                }
                continue;
            }
            for (const Outcome& outcome : target.interlude.outcomes) {
                if (!outcome.message.empty() && !leadsBack(place.id, binding.key, outcome.next)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Rows an encounter announcement and its pause take below a screen.
constexpr int kEncounterRows = 4;
// A business's purchase prompt, its longest message and the pause.
constexpr int kBusinessRows = 8;
// The mayor's greeting and refusal with the pause.
constexpr int kMayorRows = 1 + rowsOf(kMayorGreeting) + rowsOf(kMayorRefusal) + 2;

// runLocation runs the entry step before the clear, so these rows fall below the screen being left
// and are charged to that screen, not to the one being entered.
constexpr int entryRows(const Location& place) {
    return place.onEntry == EntryStep::EncounterCheck ? kEncounterRows : 0;
}

// Follows drawScreen line by line. A two-row description with no conditional items and no menu
// gives 2 + 2 + 1 + 3 = 8.
constexpr int screenRows(const Location& place) {
    int rows = 2;  // title and upper separator
    for (const std::string_view& item : place.descriptionItems) {
        rows += item.empty() ? 0 : rowsOf(item);
    }
    for (const ConditionalItem& item : place.conditionalItems) {
        // Every conditional line is counted, even those that could not show together, so the sum
        // is an upper bound.
        rows += item.text.empty() ? 0 : rowsOf(item.text);
    }
    rows += 1;  // lower separator
    if (used(place.menuLines) > 0) {
        // The extra row is the blank line before the menu; each menu line is taken to fit in one
        // row.
        rows += 1 + used(place.menuLines);
    }
    return rows + 3;  // blank, prompt, legend
}

// The most that any reaction to a key prints below the screen.
constexpr int reactionRows(const Location& place) {
    int worst = entryRows(place);  // L redraws after a new check
    for (const KeyBinding& binding : place.bindings) {
        if (binding.key == '\0') {
            continue;
        }
        if (binding.routine != Routine::None) {
            // A routine's rows come from the fixed allowances above, so longer shop dialogue means
            // raising kBusinessRows by hand.
            worst =
                std::max(worst, binding.routine == Routine::MayorTalk ? kMayorRows : kBusinessRows);
            continue;
        }
        const Location& target = locationRecord(binding.to);
        if (!isInterlude(target)) {
            worst = std::max(worst, entryRows(target));
            continue;
        }
        for (const Outcome& outcome : target.interlude.outcomes) {
            if (!outcome.message.empty()) {
                // Blank line, message, 2 rows for the pause, then the entry step of the landing
                // place, which still prints below this screen. A two-row message leading to an
                // encounter check takes 1 + 2 + 2 + 4 = 9.
                const int rows =
                    1 + rowsOf(outcome.message) + 2 + entryRows(locationRecord(outcome.next));
                worst = std::max(worst, rows);
            }
        }
    }
    return worst;
}

// Adds the tallest form of each screen to its worst reaction; beyond the text rows the screen
// would scroll and lose its title. A screen of 8 rows with a reaction of 9 needs 17 and fits in
// 24.
constexpr bool everyScreenKeepsItsTitle() {
    for (const Location& place : kLocations) {
        if (!isInterlude(place) && screenRows(place) + reactionRows(place) > Screen::kTextRows) {
            return false;
        }
    }
    return true;
}

static_assert(everyIdHasItsRow(), "each location id needs exactly one row at its place");
static_assert(slotsAreContiguous(), "lists end at their first empty slot");
static_assert(screensAndInterludesAreWellFormed());
static_assert(conditionsAreWellFormed(), "conditions name a class, and bounds go with an ability");
static_assert(keysMatchTheLegends());
static_assert(everyExitHasItsWayBack());
static_assert(everyScreenKeepsItsTitle(), "a screen with its reactions must fit in 24 rows");
// Exact counts, so adding or removing a location stops the build until the number here is changed
// too.
static_assert(std::size(kDungeonLocations) == 27, "25 rooms and two interludes");
static_assert(std::size(kTownLocations) == 9, "eight places and the gate");

}  // namespace
}  // namespace wyrm
