// Replaying a recorded game: one game of 100 thousand keys (random keys in
// the town, where the hero cannot die, with seeded dice) is recorded to a
// file, then checked by the real program with --replay FILE --verify.
// Reports the replay's speed and what recording costs a key in-process.
//
// Usage: wyrmdelve_replay PATH/TO/wyrmdelve [KEYS]   (default 100000)
// Prints rows of a Markdown table (figure, measured, goal, -, verdict).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/play_game.hpp"
#include "random_key_terminal.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/recording_terminal.hpp"
#include "state/game.hpp"
#include "version.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kSeed = 2024;

// Keys of the town: moves, shops, the temple, the mayor, the information
// screens and the pauses; never Q, and never D (down into the dungeon).
std::vector<wyrm::WeightedKey> townKeys() {
    std::vector<wyrm::WeightedKey> keys;
    for (const char* k : {"n", "s", "e", "w", "N", "S", "E", "W", "l", "i", "h", "b", "B",
                          "t", "T", "k", "0", "1", "2", "3", "4", "5", "9", "x", ","}) {
        keys.push_back({k, 1.0});
    }
    keys.push_back({" ", 3.0});
    keys.push_back({wyrm::key::kEnter, 4.0});
    return keys;
}

// Plays the game on the keys, recorded to the sink if there is one; seconds.
double play(long keys, wyrm::RecordingSink* sink) {
    std::mt19937_64 random(kSeed);
    wyrm::RandomKeyTerminal town(townKeys(), random, static_cast<std::uint64_t>(keys));
    std::optional<wyrm::RecordingTerminal> recorder;
    wyrm::Terminal* terminal = &town;
    if (sink != nullptr) {
        terminal = &recorder.emplace(town, *sink);
    }
    wyrm::Dice dice(wyrm::DiceSeed{kSeed});
    const auto start = Clock::now();
    const wyrm::GameOutcome outcome = wyrm::playGame(*terminal, dice);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (recorder) {
        recorder->finish(outcome.finalScreen);
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wyrmdelve_replay PATH/TO/wyrmdelve [KEYS]\n");
        return 2;
    }
    const long keys = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100'000;
    char path[] = "/tmp/wyrmdelve-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("wyrmdelve_replay");
        return 1;
    }
    close(fd);
    const double plain = play(keys, nullptr);
    double recorded = 0;
    {
        wyrm::RecordingFile file(path, true, wyrm::recordingHeader(wyrm::kVersion, kSeed));
        file.takePlace();
        recorded = play(keys, &file);
    }
    const std::string command = std::string(argv[1]) + " --replay " + path + " --verify >/dev/null";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double replay = std::chrono::duration<double>(Clock::now() - start).count();
    unlink(path);

    char text[160];
    std::snprintf(text, sizeof text, "%.0f keys/s (%ld keys in %.3f s)",
                  static_cast<double>(keys) / replay, keys, replay);
    std::printf("| replay: --verify of a %ld-key recording | %s |  |  | %s |\n", keys, text,
                status == 0 ? "no goal" : "FAILED: the replay did not verify");
    const double perKey = (recorded - plain) / static_cast<double>(keys) * 1e6;
    std::snprintf(text, sizeof text, "%+.2f us per key (%.3f s recorded, %.3f s not)", perKey,
                  recorded, plain);
    std::printf("| recording: cost per key, to a file | %s | no visible cost | | %s |\n", text,
                perKey < 1000.0 ? "met" : "NOT MET");
    return status == 0 ? 0 : 1;
}
