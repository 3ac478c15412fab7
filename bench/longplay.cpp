// A long game in-process: one million random keys (a fixed seed) played on
// a terminal that invents them, with the real dice on a clock that moves
// with the keys. Every ending starts a new game. Reports the speed and the
// peak resident memory after 100 thousand and after one million keys, to
// show that nothing grows with the length of play.
//
// Usage: wyrmdelve_longplay [KEYS]   (default 1000000)
// Prints rows of a Markdown table (figure, measured, goal, -, verdict).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal.hpp"
#include "play/play_game.hpp"
#include "random_key_terminal.hpp"
#include "state/game.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Peak resident memory of this process so far, in KiB.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Mostly what a player presses (moves, commands, pauses, digits), some keys
// no screen takes, and Q rarely enough that a game lasts a while.
std::vector<wyrm::WeightedKey> keyTable() {
    std::vector<wyrm::WeightedKey> keys;
    for (const char* k : {"n", "s", "e", "w", "N", "S", "E", "W", "d", "u", "D", "U"}) {
        keys.push_back({k, 6.0});
    }
    for (const char* k : {"l", "L", "i", "I", "h", "H", "a", "A", "f", "F",
                          "c", "C", "b", "B", "t", "T", "k", "K", "r", "R"}) {
        keys.push_back({k, 2.0});
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        keys.push_back({std::string(1, digit), 2.0});
    }
    keys.push_back({" ", 10.0});
    keys.push_back({wyrm::key::kEnter, 14.0});
    keys.push_back({wyrm::key::kBackspace, 1.0});
    keys.push_back({wyrm::key::kEscape, 1.0});
    keys.push_back({",", 0.5});
    keys.push_back({"x", 1.0});
    keys.push_back({"-", 0.5});
    keys.push_back({".", 0.5});
    keys.push_back({wyrm::key::scan(72), 0.5});
    keys.push_back({wyrm::key::scan(59), 0.5});
    keys.push_back({"q", 0.05});
    keys.push_back({"Q", 0.05});
    return keys;
}

// The invented player, timed: like a real backend it finds the cells that
// changed since the last frame, and it notes the time and memory at the
// checkpoint and at the end.
class LongPlayTerminal : public wyrm::RandomKeyTerminal {
  public:
    LongPlayTerminal(std::mt19937_64& random, long total, long checkpoint)
        : RandomKeyTerminal(keyTable(), random, static_cast<std::uint64_t>(total)),
          total_(total),
          checkpoint_(checkpoint),
          start_(Clock::now()) {}

    void present(const wyrm::Frame& frame) override {
        for (std::size_t r = 0; r < shown_.cells.size(); ++r) {
            for (std::size_t c = 0; c < shown_.cells[r].size(); ++c) {
                if (!(shown_.cells[r][c] == frame.cells[r][c])) {
                    ++changedCells_;
                }
            }
        }
        shown_ = frame;
        ++presents_;
    }

    std::string readKey() override {
        if (keys() == checkpoint_) {
            checkpointSeconds_ = seconds();
            checkpointKiB_ = peakResidentKiB();
        }
        if (keys() == total_) {
            endSeconds_ = seconds();
            endKiB_ = peakResidentKiB();
        }
        return RandomKeyTerminal::readKey();  // closes the input after the last key
    }

    void pause(std::chrono::milliseconds duration) override { paused_ += duration; }

    // The dice's clock: a tick and a bit per key, so rolls vary as in play.
    [[nodiscard]] double clock() const {
        return std::fmod(36000.0 + static_cast<double>(keys()) * 0.071, 86400.0);
    }

    [[nodiscard]] double seconds() const {
        return std::chrono::duration<double>(Clock::now() - start_).count();
    }

    [[nodiscard]] long keys() const { return static_cast<long>(used()); }

    double checkpointSeconds_ = 0;
    long checkpointKiB_ = 0;
    double endSeconds_ = 0;
    long endKiB_ = 0;
    long presents_ = 0;
    long long changedCells_ = 0;
    std::chrono::milliseconds paused_{0};

  private:
    long total_;
    long checkpoint_;
    wyrm::Frame shown_{};
    Clock::time_point start_;
};

}  // namespace

int main(int argc, char** argv) {
    const long total = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1'000'000;
    const long checkpoint = total / 10;
    std::mt19937_64 random(0x5EED'2024ULL);
    LongPlayTerminal terminal(random, total, checkpoint);
    wyrm::Dice dice([&terminal] { return terminal.clock(); });
    long games = 0;
    while (wyrm::playGame(terminal, dice).over) {
        ++games;
    }

    const auto print = [](const std::string& figure, const std::string& measured,
                          const std::string& goal, const std::string& verdict) {
        std::printf("| %s | %s | %s |  | %s |\n", figure.c_str(), measured.c_str(), goal.c_str(),
                    verdict.c_str());
    };
    char text[160];
    const double ratio = terminal.endSeconds_ / terminal.checkpointSeconds_;
    std::snprintf(text, sizeof text, "%.0f keys/s (%ld games ended, %ld frames presented)",
                  static_cast<double>(total) / terminal.endSeconds_, games, terminal.presents_);
    print("long play: speed over " + std::to_string(total) + " keys", text, "", "no goal");
    std::snprintf(text, sizeof text, "%.3f s after %ld keys, %.3f s after %ld (%.1fx)",
                  terminal.checkpointSeconds_, checkpoint, terminal.endSeconds_, total, ratio);
    print("long play: time", text, "the time for all within 12x the time for a tenth",
          ratio <= 12.0 ? "met" : "NOT MET");
    const long growth = terminal.endKiB_ - terminal.checkpointKiB_;
    std::snprintf(text, sizeof text, "%ld KiB after %ld keys, %ld KiB after %ld (+%ld KiB)",
                  terminal.checkpointKiB_, checkpoint, terminal.endKiB_, total, growth);
    print("long play: peak resident memory", text, "at most 1024 KiB more after all keys",
          growth <= 1024 ? "met" : "NOT MET");
    return 0;
}
