#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "support/scripted_terminal.hpp"

namespace wyrm::testing {

// A scripted terminal that notes how deep the stack is each time the game
// waits for a key: a loop that nested a call per step would sink by
// kilobytes every few steps.
class DepthProbeTerminal : public ScriptedTerminal {
  public:
    std::string readKey() override {
        const char probe = 0;
        const auto depth = reinterpret_cast<std::uintptr_t>(&probe);
        lowest_ = std::min(lowest_, depth);
        highest_ = std::max(highest_, depth);
        return ScriptedTerminal::readKey();
    }
    // Bytes between the shallowest and the deepest wait.
    [[nodiscard]] std::uintptr_t spread() const { return highest_ - lowest_; }

  private:
    std::uintptr_t lowest_ = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t highest_ = 0;
};

}  // namespace wyrm::testing
