/*
 * Feeds keys from a queue and adds up pauses without really waiting.
 */
#include "support/scripted_terminal.hpp"

namespace wyrm {

void ScriptedTerminal::present(const Frame& frame) {
    lastPresented_ = frame;
}

std::string ScriptedTerminal::readKey() {
    if (keys_.empty()) {
        throw InputClosed("the key script is used up");
    }
    std::string next = std::move(keys_.front());
    keys_.pop_front();
    return next;
}

void ScriptedTerminal::pause(std::chrono::milliseconds duration) {
    pausedFor_ += duration;
}

std::optional<std::string> ScriptedTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    if (keys_.empty()) {
        pause(limit);
        return std::nullopt;
    }
    // A virtual call, so a subclass that changes readKey also changes timed waits.
    return readKey();
}

void ScriptedTerminal::pushKeys(std::initializer_list<std::string> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ScriptedTerminal::type(std::string_view text) {
    for (char c : text) {
        // Each byte becomes a key: "ab\n" queues a, b and Enter, while a two-byte UTF-8 character
        // would queue two keys.
        keys_.push_back(c == '\n' ? key::kEnter : std::string(1, c));
    }
}

}  // namespace wyrm
