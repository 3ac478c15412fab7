#pragma once

#include <concepts>
#include <ranges>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace wyrm {

// Waits until a key arrives that `accepts` takes, and returns it. Every other
// key is ignored without a word: a menu reacts only to its own keys.
template <std::predicate<const std::string&> Accepts>
std::string waitForKey(Console& console, Accepts accepts) {
    for (;;) {
        std::string key = console.pollKey();
        if (accepts(key)) {
            return key;
        }
    }
}

// The row type of a table of choices.
template <std::ranges::forward_range Choices>
using ChoiceOf = std::ranges::range_value_t<Choices>;

// Waits for the key of a choice that `available` lets the player take now,
// and returns that choice; a choice is any row with the `key` text it answers
// to. The key of a choice that is not available is ignored like any other
// key. When a leave key is given, it returns nullptr.
template <std::ranges::forward_range Choices, std::predicate<const ChoiceOf<Choices>&> Available>
const ChoiceOf<Choices>* waitForChoice(Console& console, const Choices& choices,
                                       Available available, std::string_view leaveKey = {}) {
    const ChoiceOf<Choices>* chosen = nullptr;
    waitForKey(console, [&](const std::string& key) {
        if (!leaveKey.empty() && key == leaveKey) {
            return true;
        }
        for (const auto& choice : choices) {
            if (key == choice.key && available(choice)) {
                chosen = &choice;
                return true;
            }
        }
        return false;
    });
    return chosen;
}

// Every choice may be taken.
inline constexpr auto kAnyChoice = [](const auto& /*choice*/) { return true; };

}  // namespace wyrm
