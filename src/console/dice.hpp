#pragma once

#include <cstdint>
#include <functional>

namespace wyrm {

// Seconds since midnight, as the system clock gives them.
using ClockSource = std::function<double()>;
[[nodiscard]] double systemSecondsSinceMidnight();

// A number a player names (--seed) so that the same keys give the same game:
// the re-seeds then take their values from a stream derived from it instead
// of the clock, on any machine and at any speed of typing.
struct DiceSeed {
    std::uint64_t value = 0;
};

// A seed for a recorded game that was given none: it differs from game to
// game as the clock's dice would, and is written down so the game replays.
[[nodiscard]] std::uint64_t freshSeed();

// The one random generator of the game. Every roll re-seeds it from the
// time of day first; creation alone draws several values after one re-seed.
class Dice {
  public:
    explicit Dice(ClockSource clock = systemSecondsSinceMidnight);
    explicit Dice(DiceSeed seed);
    virtual ~Dice() = default;
    Dice(const Dice&) = delete;
    Dice& operator=(const Dice&) = delete;

    // Mixes the current clock tick (about 18.2 a second) into the state.
    // The part of the state that advances with every draw is kept, so two
    // re-seeds within one tick still give unrelated rolls.
    virtual void reseedDice();
    // A whole number from base to base+n-1, without re-seeding.
    virtual int drawDie(int n, int base);
    // reseedDice, then drawDie.
    int rollDie(int n, int base);

  private:
    // The value each re-seed mixes in: the clock tick, or the next value of
    // the seeded stream.
    std::function<std::uint64_t()> reseedValue_;
    std::uint64_t key_ = 0x9E3779B97F4A7C15ULL;  // replaced by each re-seed
    std::uint64_t counter_ = 0;                  // advances with every draw
};

}  // namespace wyrm
