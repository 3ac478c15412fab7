#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "state/location_id.hpp"

namespace wyrm {

// The two screen templates; a scene without a screen of its own has none.
enum class Layout { None, TownScreen, DungeonScreen };

// What runs first on every entry of a location, redraws included.
enum class EntryStep { Nothing, EncounterCheck, ConstructionNotice };

enum class Ability { None, Strength, Intelligence, Wisdom, Dexterity };

// The dungeon's one-time finds, as named in the EventFlags.
enum class EventFlag { None, HallwayBag, GarbageGold, LockGadget };

// A test on the hero: every part that is given must hold. An empty
// condition always holds.
struct Condition {
    std::string_view className{};  // empty: any class
    Ability ability = Ability::None;
    std::optional<int> greaterThan{};  // the ability must be strictly greater
    std::optional<int> lessThan{};     // the ability must be strictly less
    EventFlag flagClear = EventFlag::None;
};

// What a find does to the hero, applied right after its text is printed.
struct Effects {
    int gold = 0;
    int experience = 0;
    EventFlag setFlag = EventFlag::None;
};

// A line printed under the description only while its condition holds.
struct ConditionalItem {
    Condition condition{};
    std::string_view text{};  // empty: unused slot
    Effects effects{};
};

// A routine run from a key; it prints below or over the screen and names
// the location to enter next.
enum class Routine {
    None,
    ArmorShopMenu,
    WeaponShopMenu,
    HolyAltarMenu,
    MysticCandleMenu,
    MayorTalk
};

// A location's own key: a move (to a place or to a scene) or a routine.
struct KeyBinding {
    char key = '\0';  // upper case; '\0': unused slot
    LocationId to{};
    Routine routine = Routine::None;  // when given, it runs instead of the move
};

struct Outcome {
    Condition condition{};       // the last outcome has none
    std::string_view message{};  // empty: unused slot
    LocationId next{};
};

// The scene of a place without a screen: it prints below whatever is showing.
struct Interlude {
    int color = 0;
    Outcome outcomes[3]{};
};

// The lines of a business's offer under its description.
using MenuLines = std::array<std::string_view, 5>;

// A business's menu lines are those of its offers, in the order of its list.
template <typename Offers>
[[nodiscard]] constexpr MenuLines menuLinesOf(const Offers& offers) {
    MenuLines lines{};
    std::size_t next = 0;
    for (const auto& offer : offers) {
        lines.at(next++) = offer.menuLine;  // more offers than room stop the build
    }
    return lines;
}

// One place the hero can stand, or one scene. Lists have fixed room and
// end at their first empty slot.
struct Location {
    LocationId id{};
    Layout layout = Layout::None;
    std::string_view title{};
    EntryStep onEntry = EntryStep::Nothing;
    std::string_view descriptionItems[3]{};
    ConditionalItem conditionalItems[3]{};
    MenuLines menuLines{};
    std::string_view legend{};
    KeyBinding bindings[5]{};
    Interlude interlude{};
};

inline constexpr std::string_view kDungeonTitle = "* Dizez Izav Dungeon *";

}  // namespace wyrm
