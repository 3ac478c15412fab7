#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal.hpp"

namespace wyrm {

// One key an invented player may press, and how often against the others.
struct WeightedKey {
    std::string text;
    double weight;
};

// A terminal with an invented player: every key is drawn by weight from a
// table with a seeded generator, so a run plays again from its seed. After
// the last key the input closes (InputClosed). Frames and pauses go
// nowhere; a run that wants to look at them overrides present.
class RandomKeyTerminal : public Terminal {
  public:
    // `random` may also feed other parts of the run (the dice's clock): the
    // draws of both then interleave as they happen.
    RandomKeyTerminal(const std::vector<WeightedKey>& keys, std::mt19937_64& random,
                      std::uint64_t limit);

    void present(const Frame& /*frame*/) override {}
    std::string readKey() override;
    void pause(std::chrono::milliseconds /*duration*/) override {}

    // The keys drawn so far.
    [[nodiscard]] std::uint64_t used() const { return used_; }

  private:
    std::vector<std::string> texts_;
    std::discrete_distribution<std::size_t> pick_;
    std::mt19937_64& random_;
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

}  // namespace wyrm
