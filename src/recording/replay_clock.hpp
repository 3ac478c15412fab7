#pragma once

#include <chrono>

namespace wyrm {

// The time a watched replay keeps its pace by, and a recording takes the
// gaps between keys on. Tests give one that moves only when their terminal
// lets time pass.
class ReplayClock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~ReplayClock() = default;
    [[nodiscard]] virtual TimePoint now() const = 0;
};

class SteadyReplayClock : public ReplayClock {
  public:
    [[nodiscard]] TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace wyrm
