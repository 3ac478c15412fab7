// The time from a key to the game's answer: the key is written on the master
// side of the game's pseudo-terminal, and the answer ends with its last byte,
// once nothing more has come for 50 ms (that wait is not counted). Timed over
// many moves between two town locations and many L redraws.
//
// A redraw that changes nothing on the screen writes nothing, so there is no
// last byte to time; such a key is timed instead until the game waits for
// its next key, which the kernel shows as one more voluntary context switch
// of the game.
//
// Usage: wyrmdelve_key_latency PATH-TO-GAME [KEYS]. Prints a Markdown table.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.hpp"
#include "town_route.hpp"

namespace {

using namespace std::chrono_literals;
using bench::PtySession;
using Clock = PtySession::Clock;

constexpr auto kQuiet = 50ms;
constexpr auto kAnswerLimit = 5s;

struct Timings {
    std::vector<double> microseconds;
    std::size_t bytes = 0;
    int wrongScreens = 0;    // the answer did not show the screen expected
    int timedByWaiting = 0;  // answers without a byte, timed until the game waited again
};

long long voluntarySwitches(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("voluntary_ctxt_switches:")) {
            return std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    return -1;
}

// Sends the key and times the answer; `expected` is a text the answer shows.
void timeKey(PtySession& game, const std::string& key, const std::string& expected,
             Timings& timings) {
    const long long switchesBefore = voluntarySwitches(game.pid());
    const std::size_t bytesBefore = game.bytes();
    const auto sent = Clock::now();
    game.send(key);
    // Until the answer's first byte arrives, watch for the game to go back to
    // waiting without one.
    std::optional<Clock::time_point> waitingAgain;
    const auto giveUp = sent + kAnswerLimit;
    while (game.bytes() == bytesBefore && !waitingAgain && Clock::now() < giveUp &&
           !game.closed()) {
        game.readOnce(0ms);
        if (voluntarySwitches(game.pid()) > switchesBefore) {
            waitingAgain = Clock::now();
        }
    }
    game.settle(kQuiet, kAnswerLimit);
    const std::size_t bytes = game.bytes() - bytesBefore;
    timings.bytes += bytes;
    if (!game.screen().contains(expected)) {
        ++timings.wrongScreens;
    }
    std::optional<Clock::time_point> end;
    if (bytes > 0) {
        end = game.lastByte();
    } else if (waitingAgain) {
        end = waitingAgain;
        ++timings.timedByWaiting;
    }
    if (end) {
        timings.microseconds.push_back(
            std::chrono::duration<double, std::micro>(*end - sent).count());
    }
}

double percentile(const std::vector<double>& sorted, double fraction) {
    const auto index =
        static_cast<std::size_t>(std::lround(fraction * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(index, sorted.size() - 1)];
}

// One row of the table; the goal applies to the game's own keys only.
std::string row(const std::string& figure, Timings timings, int keys, bool withGoal = true) {
    std::sort(timings.microseconds.begin(), timings.microseconds.end());
    char text[512];
    if (timings.microseconds.empty()) {
        std::snprintf(text, sizeof text, "| %s | %d | n/a (no answer) | | | |", figure.c_str(),
                      keys);
        return text;
    }
    std::string notes =
        std::to_string(timings.bytes / static_cast<std::size_t>(keys)) + " B per answer";
    if (timings.timedByWaiting > 0) {
        notes += "; " + std::to_string(timings.timedByWaiting) +
                 " wrote nothing and were timed until the game waited again";
    }
    if (timings.wrongScreens > 0) {
        notes += "; " + std::to_string(timings.wrongScreens) + " showed another screen";
    }
    const double p99 = percentile(timings.microseconds, 0.99) / 1e3;
    std::snprintf(text, sizeof text, "| %s | %zu | %.3f ms | %.3f ms | %.3f ms | %s | %s |",
                  figure.c_str(), timings.microseconds.size(),
                  percentile(timings.microseconds, 0.5) / 1e3, p99,
                  timings.microseconds.back() / 1e3,
                  !withGoal   ? ""
                  : p99 < 1.0 ? "met"
                              : "not met",
                  notes.c_str());
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s PATH-TO-GAME [KEYS]\n", argv[0]);
        return 2;
    }
    const int keys = argc == 3 ? std::atoi(argv[2]) : 1000;
    bench::endChildrenOnInterrupt();
    std::string home = (std::filesystem::temp_directory_path() / "bench-home-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    std::vector<std::string> rows;
    {
        // The floor under every figure: a process that only sends each key
        // back, on the same kind of terminal, timed the same way.
        PtySession echo = PtySession::exec({"/bin/sh", "-c", "stty raw -echo && exec cat"}, {});
        echo.settle(300ms, 5s);
        Timings echoes;
        for (int i = 0; i < keys; ++i) {
            timeKey(echo, "x", "x", echoes);
        }
        rows.push_back(
            row("for reference: cat sending each key back (raw terminal)", echoes, keys, false));
    }
    {
        PtySession game = PtySession::exec({argv[1]}, {"HOME=" + home});
        if (!bench::advanceTo(game, bench::atTownSquare, 300ms, 60s)) {
            rows.push_back("| the Town Square | n/a (not reachable) | | | | | |");
        } else {
            Timings moves;
            for (int i = 0; i < keys; ++i) {
                const bool north = i % 2 == 0;
                timeKey(game, north ? "N" : "S", north ? " * North Square *" : " * Town Square *",
                        moves);
            }
            Timings redraws;
            for (int i = 0; i < keys; ++i) {
                timeKey(game, "L", " * Town Square *", redraws);
            }
            rows.push_back(
                row("a move: N and S between the Town Square and the North Square", moves, keys));
            rows.push_back(row("a redraw: L at the Town Square", redraws, keys));
        }
        game.send("Q");
        game.drain(2s);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);

    std::printf(
        "| key | answers | p50 | p99 | max | p99 below 1 ms | notes |\n"
        "|---|---|---|---|---|---|---|\n");
    for (const std::string& line : rows) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
