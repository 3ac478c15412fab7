// Many games on one host, as a server that offers the game over SSH runs
// them: one process per player, each on its own pseudo-terminal. For each
// count of players it starts them all at once, brings every one to the Town
// Square by answering its screens, weighs them there, lets them idle, then
// sends one move to each at once. From the largest count it works out how
// many players a 2-core, 24 GiB machine can host and which limit binds.
//
// Usage: wyrmdelve_many_players PATH-TO-GAME N... Prints a Markdown table and
// a line with the estimate. Nothing here fails because a machine is slow.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "crowd.hpp"
#include "proc_stats.hpp"

namespace {

using namespace std::chrono_literals;
using bench::Player;
using bench::PtySession;
using bench::text;
using Clock = PtySession::Clock;

constexpr auto kMoveQuiet = 50ms;  // the end of a move's answer
constexpr auto kIdle = 10s;
constexpr auto kKeysPerSecond = 1.0;  // what an active player types, for the CPU estimate

// The machine the estimate is for.
constexpr double kCores = 2.0;
constexpr double kMemoryGiB = 24.0;
constexpr double kKeptForSystemGiB = 1.0;

struct Result {
    int players = 0;
    int reachedTown = 0;
    double processesPerPlayer = 0;  // on a server: sshd's and the game's
    int moved = 0;
    double toTownSeconds = 0;
    bench::Usage atTown;
    double idleCpuPercent = 0;  // of one core, all games together
    double idleWakeups = 0;     // per second, all games together
    double moveAllMs = 0;       // the last game's answer
    double moveMedianMs = 0;
    double cpuPerMoveMs = 0;
    double kernelPerGameKiB = 0;  // machine-wide, so others' work shows in it too
    std::string problem;
};

std::vector<pid_t> pidsOf(const std::vector<Player>& players) {
    std::vector<pid_t> pids;
    pids.reserve(players.size());
    for (const Player& p : players) {
        pids.push_back(p.session.pid());
    }
    return pids;
}

Result run(const std::string& game, const std::string& home, int count) {
    Result result;
    result.players = count;
    if (result.problem = bench::raiseDescriptorLimit(count); !result.problem.empty()) {
        return result;
    }
    const long long ptysFree = bench::pseudoTerminalsFree();
    if (ptysFree < count) {
        result.problem = "n/a (only " + std::to_string(ptysFree) + " pseudo-terminals free)";
        return result;
    }

    const long long kernelBefore = bench::kernelMemoryKiB();
    bench::Gathering gathering =
        bench::gather({game}, {"HOME=" + home}, count, [](int) { return false; });
    std::vector<Player>& players = gathering.players;
    result.reachedTown = gathering.arrived;
    result.toTownSeconds = bench::seconds(gathering.lastArrived - gathering.start);
    if (result.reachedTown == 0) {
        result.problem = "n/a (no game reached the Town Square)";
        bench::endAll(players);
        return result;
    }

    const std::vector<pid_t> pids = pidsOf(players);
    const std::vector<pid_t> servers = bench::serverPids();
    const bool server = !servers.empty();
    const std::vector<pid_t> serverSide = bench::descendantsOf(servers);
    const auto usage = [&](bool withMemory) {
        return server ? bench::usageOf(serverSide, withMemory)
                      : bench::sessionsUsage(pids, withMemory);
    };
    result.atTown = usage(true);
    result.processesPerPlayer =
        static_cast<double>(serverSide.size()) / static_cast<double>(result.reachedTown);
    result.kernelPerGameKiB = std::max(
        0.0, static_cast<double>(bench::kernelMemoryKiB() - kernelBefore) / result.reachedTown);
    const bench::Usage idleStart = usage(false);
    const auto idleFrom = Clock::now();
    while (Clock::now() - idleFrom < kIdle) {
        bench::pump(players, 100ms);
    }
    const bench::Usage idleEnd = usage(false);
    const double idleSeconds = bench::seconds(Clock::now() - idleFrom);
    result.idleCpuPercent = 100.0 * (idleEnd.cpuSeconds - idleStart.cpuSeconds) / idleSeconds;
    result.idleWakeups = static_cast<double>(idleEnd.switches - idleStart.switches) / idleSeconds;

    // One move in each, all at once: N from the Town Square to the North Square.
    const bench::Usage moveStart = usage(false);
    const auto sent = Clock::now();
    for (Player& p : players) {
        if (p.arrived) {
            p.session.send("N");
        }
    }
    const auto moveGiveUp = sent + 60s;
    for (bool waiting = true; waiting && Clock::now() < moveGiveUp;) {
        bench::pump(players, 10ms);
        const auto now = Clock::now();
        waiting = false;
        for (Player& p : players) {
            if (!p.arrived || p.moved || p.session.closed()) {
                continue;
            }
            if (p.session.screen().contains(" * North Square *") &&
                bench::quietSince(p, now, kMoveQuiet)) {
                p.moved = p.session.lastByte();
            } else {
                waiting = true;
            }
        }
    }
    const bench::Usage moveEnd = usage(false);
    std::vector<double> answers;
    for (const Player& p : players) {
        if (p.moved) {
            answers.push_back(std::chrono::duration<double, std::milli>(*p.moved - sent).count());
        }
    }
    std::sort(answers.begin(), answers.end());
    result.moved = static_cast<int>(answers.size());
    if (!answers.empty()) {
        result.moveAllMs = answers.back();
        result.moveMedianMs = answers[answers.size() / 2];
        result.cpuPerMoveMs =
            1e3 * (moveEnd.cpuSeconds - moveStart.cpuSeconds) / static_cast<double>(answers.size());
    }
    bench::endAll(players);
    return result;
}

std::string row(const Result& r) {
    const std::string players = std::to_string(r.players);
    if (!r.problem.empty()) {
        return "| " + players + " | " + r.problem + " | | | | | |";
    }
    const double games = r.reachedTown;
    std::string reached = text("%.2f s", r.toTownSeconds);
    if (r.reachedTown < r.players) {
        reached += " (" + std::to_string(r.reachedTown) + " arrived)";
    }
    std::string moved = text("%.1f ms", r.moveAllMs) + text(" (median %.1f ms", r.moveMedianMs) +
                        text(", %.2f ms CPU each)", r.cpuPerMoveMs);
    if (r.moved < r.reachedTown) {
        moved += " (" + std::to_string(r.moved) + " answered)";
    }
    return "| " + players + " | " + reached + " | " +
           text("%.1f MiB", static_cast<double>(r.atTown.pssKiB) / 1024.0) + " | " +
           text("%.2f MiB", static_cast<double>(r.atTown.pssKiB) / 1024.0 / games) +
           text(" (RSS %.1f MiB", static_cast<double>(r.atTown.rssKiB) / 1024.0 / games) +
           text(", kernel %.0f KiB)", r.kernelPerGameKiB) + " | " +
           text("%.3f%% of a core", r.idleCpuPercent) + text(" (%.1f wake-ups/s)", r.idleWakeups) +
           " | " + moved + " | " + text("%.0f", static_cast<double>(r.atTown.fds) / games) + " |";
}

// How many players the 2-core, 24 GiB machine hosts, from one measured count.
std::string estimate(const Result& r) {
    const double games = r.reachedTown;
    const double memoryPerGameKiB =
        static_cast<double>(r.atTown.pssKiB) / games + r.kernelPerGameKiB;
    const double byMemory = (kMemoryGiB - kKeptForSystemGiB) * 1024.0 * 1024.0 / memoryPerGameKiB;
    const double coresPerPlayer =
        r.idleCpuPercent / 100.0 / games + r.cpuPerMoveMs / 1e3 * kKeysPerSecond;
    const double byCpu = coresPerPlayer > 0 ? kCores / coresPerPlayer : 1e12;
    // Each player holds a pseudo-terminal, whose master side the server
    // keeps open, and the game's own descriptors.
    const long long ptyMax = bench::readNumber("/proc/sys/kernel/pty/max");
    const double fdsPerPlayer = static_cast<double>(r.atTown.fds) / games + 1.0;
    const double byTerminals =
        std::min(static_cast<double>(ptyMax),
                 static_cast<double>(bench::readNumber("/proc/sys/fs/file-max")) / fdsPerPlayer);
    const double least = std::min({byMemory, byCpu, byTerminals});
    std::string binds = least == byMemory ? "memory" : least == byCpu ? "CPU" : "pseudo-terminals";
    if (least == byTerminals && static_cast<double>(ptyMax) == byTerminals) {
        const bool memoryNext = byMemory < byCpu;
        binds += " (kernel.pty.max; an administrator can raise it, and then " +
                 std::string(memoryNext ? "memory" : "CPU") +
                 text(" binds at %.0f)", memoryNext ? byMemory : byCpu);
    }
    return text("A 2-core, 24 GiB machine hosts about **%.0f players**", least) + ", bound by " +
           binds + text(". Memory allows %.0f", byMemory) +
           text(" (%.2f MiB each: PSS", memoryPerGameKiB / 1024.0) +
           text(
               " and %.0f KiB of the kernel's stacks, page tables and slab; 1 GiB kept for the "
               "system)",
               r.kernelPerGameKiB) +
           text(", CPU %.0f", byCpu) +
           text(" (%.3f ms of CPU per key at one key per second per player, plus idle)",
                r.cpuPerMoveMs) +
           text(", file descriptors %.0f", byTerminals) + " (one pseudo-terminal per player of " +
           std::to_string(ptyMax) + " in kernel.pty.max, " + text("%.0f", fdsPerPlayer) +
           " descriptors per player). Measured with " + std::to_string(r.reachedTown) +
           (!bench::serverPids().empty()
                ? text(" players over SSH, %.2f processes each; sshd's own processes for "
                       "each are counted.",
                       r.processesPerPlayer)
                : " games; the server's own processes (sshd) are not counted.");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PATH-TO-GAME N...\n", argv[0]);
        return 2;
    }
    bench::endChildrenOnInterrupt();
    std::string home = (std::filesystem::temp_directory_path() / "bench-home-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<Result> results;
    for (int i = 2; i < argc; ++i) {
        results.push_back(run(argv[1], home, std::atoi(argv[i])));
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);

    std::printf(
        "| players at once | all waiting at the Town Square | PSS, all games | PSS per game | "
        "idle CPU over 10 s, all games | one move in each at once: all answered | fds per game "
        "|\n|---|---|---|---|---|---|---|\n");
    for (const Result& r : results) {
        std::printf("%s\n", row(r).c_str());
    }
    const auto largest = std::find_if(results.rbegin(), results.rend(), [](const Result& r) {
        return r.problem.empty() && r.moved > 0;
    });
    std::printf("\n%s\n", largest == results.rend() ? "No count of players could be measured."
                                                    : estimate(*largest).c_str());
    return 0;
}
