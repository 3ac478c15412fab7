#include "console/dice.hpp"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

namespace wyrm {

namespace {

constexpr double kTicksPerSecond = 1193182.0 / 65536.0;  // the PC clock: about 18.2 a second

std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

double systemSecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto fraction = std::chrono::duration<double>(now.time_since_epoch()).count() -
                          static_cast<double>(seconds);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

std::uint64_t freshSeed() {
    std::random_device device;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const std::uint64_t drawn = (std::uint64_t{device()} << 32U) ^ device();
    return drawn ^ static_cast<std::uint64_t>(now);
}

Dice::Dice(ClockSource clock)
    : reseedValue_([clock = std::move(clock)] {
          return static_cast<std::uint64_t>(std::floor(clock() * kTicksPerSecond));
      }) {}

Dice::Dice(DiceSeed seed)
    : reseedValue_([seed = seed.value, reseeds = std::uint64_t{0}]() mutable {
          // Each re-seed takes a fresh value, as the clock of a slow player
          // would give one; the seed's bits are spread before they meet the
          // count, so neighbouring seeds give unrelated games.
          return mix(mix(seed) + ++reseeds);
      }) {}

void Dice::reseedDice() {
    key_ = mix(reseedValue_());
}

int Dice::drawDie(int n, int base) {
    ++counter_;
    const std::uint64_t bits = mix(key_ ^ mix(counter_));
    // 24 bits of resolution: r in [0, 1).
    const double r = static_cast<double>(bits >> 40) / static_cast<double>(1U << 24);
    return static_cast<int>(std::floor(r * n)) + base;
}

int Dice::rollDie(int n, int base) {
    reseedDice();
    return drawDie(n, base);
}

}  // namespace wyrm
