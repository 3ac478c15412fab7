// Replaying a recorded game: one game of 100 thousand keys (random keys in
// the town, where the hero cannot die, with seeded dice) is recorded to a
// file, then checked by the real program with --replay FILE --verify.
// Reports the replay's speed, how fast a game put down is caught up again
// (--resume, in-process: everything but starting the terminal), the peak
// memory of --verify for that recording and for one ten times as long
// (recordings are read as a stream: it should not grow), and what recording
// costs a key in-process.
//
// Usage: wyrmdelve_replay PATH/TO/wyrmdelve [KEYS]   (default 100000)
// Prints rows of a Markdown table (figure, measured, goal, -, verdict).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "play/play_game.hpp"
#include "random_key_terminal.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/recording_terminal.hpp"
#include "session/session.hpp"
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

// Records a game of the keys to a new file at path.
void recordTo(const char* path, long keys) {
    wyrm::RecordingFile file(path, true, wyrm::recordingHeader(wyrm::kVersion, kSeed));
    file.takePlace();
    (void)play(keys, &file);
}

// The peak memory of `game --replay path --verify`, in KiB; -1 if it failed.
long verifyPeakKiB(const char* game, const char* path) {
    const char* arguments[] = {game, "--replay", path, "--verify", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, game, &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

// A terminal that is gone at once: the resumed game has caught up when it
// asks it for anything.
class GoneTerminal : public wyrm::Terminal {
  public:
    void present(const wyrm::Frame& /*frame*/) override {}
    std::string readKey() override { throw wyrm::InputClosed("the bench is done"); }
    void pause(std::chrono::milliseconds /*duration*/) override {
        throw wyrm::InputClosed("the bench is done");
    }
};

// Seconds to catch up with the recorded game and hand it over.
double resume(const char* path) {
    wyrm::PlayOptions options;
    options.resumeFrom = path;
    const auto start = Clock::now();
    wyrm::Session session(options);
    GoneTerminal gone;
    (void)session.play(gone);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds for `wyrmdelve --keep` to go on with the recorded game, kept in a
// state folder of its own, until it hands it over: the index is made (and
// the game entered) first, as a player's earlier run would have left it.
double keptResume(const char* path) {
    char state[] = "/tmp/wyrmdelve-bench-state-XXXXXX";
    if (mkdtemp(state) == nullptr) {
        return -1;
    }
    const std::string folder = std::string(state) + "/wyrmdelve";
    const std::string kept = folder + "/20260101-000000.rec";
    mkdir(folder.c_str(), 0700);
    (void)!std::system(("cp " + std::string(path) + " " + kept).c_str());
    setenv("XDG_STATE_HOME", state, 1);
    wyrm::PlayOptions options;
    options.keep = true;
    {
        // The first run of --keep entered the game in the index.
        wyrm::Session first(options);
        first.abandon();
    }
    const auto start = Clock::now();
    wyrm::Session session(options);
    GoneTerminal gone;
    (void)session.play(gone);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    (void)!std::system(("rm -rf " + std::string(state)).c_str());
    unsetenv("XDG_STATE_HOME");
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
    const long shortPeak = verifyPeakKiB(argv[1], path);
    const double resumed = resume(path);
    const double keptResumed = keptResume(path);
    recordTo(path, keys * 10);
    const long longPeak = verifyPeakKiB(argv[1], path);
    unlink(path);

    char text[160];
    std::snprintf(text, sizeof text, "%.0f keys/s (%ld keys in %.3f s)",
                  static_cast<double>(keys) / replay, keys, replay);
    std::printf("| replay: --verify of a %ld-key recording | %s |  |  | %s |\n", keys, text,
                status == 0 ? "no goal" : "FAILED: the replay did not verify");
    std::snprintf(text, sizeof text, "%.0f keys/s (%ld keys in %.3f s)",
                  static_cast<double>(keys) / resumed, keys, resumed);
    std::printf("| resume: catching up a %ld-key game | %s | under 0.5 s | | %s |\n", keys, text,
                resumed < 0.5 ? "met" : "NOT MET");
    std::snprintf(text, sizeof text, "%.3f s (the game's index already made)", keptResumed);
    std::printf("| --keep: going on with a %ld-key kept game | %s | under 0.5 s | | %s |\n", keys,
                text, keptResumed >= 0 && keptResumed < 0.5 ? "met" : "NOT MET");
    std::snprintf(text, sizeof text, "%ld KiB for %ld keys, %ld KiB for %ld keys", shortPeak, keys,
                  longPeak, keys * 10);
    const bool flat = shortPeak > 0 && longPeak > 0 && longPeak - shortPeak <= 1024;
    std::printf("| replay: peak memory of --verify | %s | within 1 MiB | | %s |\n", text,
                flat ? "met" : "NOT MET");
    const double perKey = (recorded - plain) / static_cast<double>(keys) * 1e6;
    std::snprintf(text, sizeof text, "%+.2f us per key (%.3f s recorded, %.3f s not)", perKey,
                  recorded, plain);
    std::printf("| recording: cost per key, to a file | %s | no visible cost | | %s |\n", text,
                perKey < 1000.0 ? "met" : "NOT MET");
    return status == 0 ? 0 : 1;
}
