#pragma once

#include <string>
#include <vector>

#include "support/scripted_terminal.hpp"

namespace wyrm {

// A scripted terminal that keeps every frame it shows, and takes "\x03" for
// the Ctrl-C the real terminal turns into Interrupted.
class WatchedTerminal : public ScriptedTerminal {
  public:
    void present(const Frame& frame) override {
        ScriptedTerminal::present(frame);
        frames.push_back(frame);
    }
    std::string readKey() override {
        std::string key = ScriptedTerminal::readKey();
        if (key == "\x03") {
            throw Interrupted{};
        }
        return key;
    }
    std::vector<Frame> frames;
};

}  // namespace wyrm
