// Players over SSH, half of them at the lobby: of N players logging in at
// once, the even ones start a new game and are brought to the Town Square,
// the odd ones stay at the lobby's menu. Once all are there, every player
// presses a key at the same moment, round after round: in the town a move
// (N to the North Square, S back), in the lobby the lists that read the
// store (W, R and H, each left again with a key). It weighs the players
// where they wait, and takes the processor time of each half and of the
// store's server over the rounds, and the time until every key of a round
// is answered.
//
// Usage: wyrmdelve_lobby_crowd PATH-TO-LOGIN LABEL N...
// The login program runs with WYRMDELVE_BENCH_PLAYER set to the player's
// number; player i is named "p<i>" by the server. WYRMDELVE_BENCH_SERVER
// lists the pids of the sshd that serve them (see crowd.hpp);
// WYRMDELVE_BENCH_STORE_SERVER, where set, is the pid of the PostgreSQL
// server that holds the index. Prints one row of a Markdown table for each
// N, LABEL its first cells.
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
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

constexpr auto kAnswerQuiet = 50ms;  // the end of a key's answer
constexpr int kRounds = 18;          // three times each of the lobby's six keys

// A key and the texts of which one shows once it is answered.
struct Press {
    const char* key;
    std::vector<const char*> answers;
};

Press lobbyKey(int round) {
    const std::vector<const char*> menu{" (N,C,W,R,H,L)"};
    switch (round % 6) {
        case 0:
            return {"w", {" Games in progress", " Nobody is playing right now."}};
        case 2:
            return {"r", {" Your games", " You have no games to replay yet."}};
        case 4:
            return {"h", {" The hall of heroes", " No game has entered the hall of heroes yet."}};
        default:
            return {"x", menu};
    }
}

Press townKey(int round) {
    return round % 2 == 0 ? Press{"N", {" * North Square *"}} : Press{"S", {" * Town Square *"}};
}

struct Result {
    int players = 0;
    int arrived = 0;
    double arrivedSeconds = 0;
    bench::Usage lobbyAtRest;  // the players at the lobby's menu, sshd counted
    bench::Usage townAtRest;   // the players at the Town Square
    int lobbyPlayers = 0;
    int townPlayers = 0;
    bench::Usage storeAtRest;  // the store's server, every process of it
    bool storeServer = false;
    int lobbyKeys = 0;  // answered
    int moves = 0;      // answered
    int unanswered = 0;
    double lobbyCpu = 0;  // seconds over all rounds
    double townCpu = 0;
    double storeCpu = 0;
    std::vector<double> roundMs;  // until the round's last answer
    std::string problem;
};

std::vector<pid_t> storeServer() {
    const char* pid = std::getenv("WYRMDELVE_BENCH_STORE_SERVER");
    if (pid == nullptr || *pid == '\0') {
        return {};
    }
    const pid_t server = static_cast<pid_t>(std::atol(pid));
    std::vector<pid_t> all = bench::descendantsOf({server});
    all.push_back(server);
    return all;
}

bool answered(const Player& p, const Press& press, Clock::time_point now) {
    if (p.session.bytes() <= p.bytesAtAnswer || !bench::quietSince(p, now, kAnswerQuiet)) {
        return false;
    }
    return std::any_of(press.answers.begin(), press.answers.end(),
                       [&](const char* answer) { return p.session.screen().contains(answer); });
}

// One round: every player's key at the same moment, until each is answered.
void pressAll(std::vector<Player>& players, int round, Result& result,
              const std::vector<pid_t>& lobby, const std::vector<pid_t>& town,
              const std::vector<pid_t>& store) {
    const bench::Usage lobbyBefore = bench::usageOf(lobby, false);
    const bench::Usage townBefore = bench::usageOf(town, false);
    const bench::Usage storeBefore = bench::usageOf(store, false);
    const auto sent = Clock::now();
    for (Player& p : players) {
        if (p.arrived) {
            p.bytesAtAnswer = p.session.bytes();
            p.moved.reset();
            p.session.send((p.staysInLobby ? lobbyKey(round) : townKey(round)).key);
        }
    }
    const auto giveUp = sent + 30s;
    for (bool waiting = true; waiting && Clock::now() < giveUp;) {
        bench::pump(players, 10ms);
        const auto now = Clock::now();
        waiting = false;
        for (Player& p : players) {
            if (!p.arrived || p.moved || p.session.closed()) {
                continue;
            }
            if (answered(p, p.staysInLobby ? lobbyKey(round) : townKey(round), now)) {
                p.moved = p.session.lastByte();
            } else {
                waiting = true;
            }
        }
    }
    result.lobbyCpu += bench::usageOf(lobby, false).cpuSeconds - lobbyBefore.cpuSeconds;
    result.townCpu += bench::usageOf(town, false).cpuSeconds - townBefore.cpuSeconds;
    result.storeCpu += bench::usageOf(store, false).cpuSeconds - storeBefore.cpuSeconds;
    Clock::time_point last = sent;
    for (const Player& p : players) {
        if (!p.arrived) {
            continue;
        }
        if (!p.moved) {
            ++result.unanswered;
            continue;
        }
        last = std::max(last, *p.moved);
        ++(p.staysInLobby ? result.lobbyKeys : result.moves);
    }
    result.roundMs.push_back(std::chrono::duration<double, std::milli>(last - sent).count());
}

Result run(const std::string& login, int count) {
    Result result;
    result.players = count;
    if (result.problem = bench::raiseDescriptorLimit(count); !result.problem.empty()) {
        return result;
    }
    if (bench::pseudoTerminalsFree() < count) {
        result.problem = "n/a (not enough pseudo-terminals free)";
        return result;
    }
    bench::Gathering gathering =
        bench::gather({login}, {}, count, [](int number) { return number % 2 == 1; });
    std::vector<Player>& players = gathering.players;
    result.arrived = gathering.arrived;
    for (const Player& p : players) {
        if (p.arrived) {
            ++(p.staysInLobby ? result.lobbyPlayers : result.townPlayers);
        }
    }
    result.arrivedSeconds = bench::seconds(gathering.lastArrived - gathering.start);
    const std::vector<pid_t> servers = bench::serverPids();
    if (servers.empty() || result.lobbyPlayers == 0 || result.townPlayers == 0) {
        result.problem = servers.empty() ? "n/a (no server named)" : "n/a (a half never arrived)";
        bench::endAll(players);
        return result;
    }

    // Each player's processes on the server, by the half the player is in.
    std::vector<pid_t> lobby;
    std::vector<pid_t> town;
    for (const auto& [name, pids] : bench::connectionsByPlayer(servers)) {
        const int number = name.size() > 1 ? std::atoi(name.c_str() + 1) : -1;
        if (number < 0 || number >= count || !players[static_cast<std::size_t>(number)].arrived) {
            continue;
        }
        std::vector<pid_t>& half = number % 2 == 1 ? lobby : town;
        half.insert(half.end(), pids.begin(), pids.end());
    }
    const std::vector<pid_t> store = storeServer();
    result.storeServer = !store.empty();
    result.lobbyAtRest = bench::usageOf(lobby, true);
    result.townAtRest = bench::usageOf(town, true);
    result.storeAtRest = bench::usageOf(store, true);
    for (int round = 0; round < kRounds; ++round) {
        pressAll(players, round, result, lobby, town, store);
    }
    bench::endAll(players);
    return result;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string row(const std::string& label, const Result& r) {
    const std::string players = std::to_string(r.players);
    if (!r.problem.empty()) {
        return "| " + label + " | " + players + " | " + r.problem + " | | | | | |";
    }
    const auto perPlayer = [](const bench::Usage& usage, int count) {
        return static_cast<double>(usage.pssKiB) / 1024.0 / count;
    };
    std::string arrived = text("%.2f s", r.arrivedSeconds);
    if (r.arrived < r.players) {
        arrived += " (" + std::to_string(r.arrived) + " arrived)";
    }
    const int all = r.lobbyPlayers + r.townPlayers;
    const double everyone =
        (static_cast<double>(r.lobbyAtRest.pssKiB + r.townAtRest.pssKiB + r.storeAtRest.pssKiB)) /
        1024.0 / all;
    std::string memory = text("%.2f MiB", everyone) +
                         text(" (in the lobby %.2f", perPlayer(r.lobbyAtRest, r.lobbyPlayers)) +
                         text(", in a game %.2f", perPlayer(r.townAtRest, r.townPlayers));
    memory += r.storeServer ? text(", PostgreSQL %.2f)", perPlayer(r.storeAtRest, all)) : ")";
    const double lobbyKeyMs = r.lobbyKeys > 0 ? 1e3 * r.lobbyCpu / r.lobbyKeys : 0;
    const double storeKeyMs = r.lobbyKeys > 0 ? 1e3 * r.storeCpu / r.lobbyKeys : 0;
    std::string lobbyKey = text("%.2f ms", lobbyKeyMs + storeKeyMs);
    if (r.storeServer) {
        lobbyKey += text(" (PostgreSQL's %.2f ms)", storeKeyMs);
    }
    const double moveMs = r.moves > 0 ? 1e3 * r.townCpu / r.moves : 0;
    std::string rounds = text("%.0f ms", *std::max_element(r.roundMs.begin(), r.roundMs.end())) +
                         text(" (median %.0f ms)", median(r.roundMs));
    if (r.unanswered > 0) {
        rounds += " (" + std::to_string(r.unanswered) + " keys unanswered)";
    }
    const int fds = r.lobbyAtRest.fds + r.townAtRest.fds;
    return "| " + label + " | " + players + " | " + arrived + " | " + memory + " | " + lobbyKey +
           " | " + text("%.2f ms", moveMs) + " | " + rounds + " | " +
           text("%.0f", static_cast<double>(fds) / all) + " |";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PATH-TO-LOGIN LABEL N...\n", argv[0]);
        return 2;
    }
    bench::endChildrenOnInterrupt();
    for (int i = 3; i < argc; ++i) {
        const Result result = run(argv[1], std::atoi(argv[i]));
        std::printf("%s\n", row(argv[2], result).c_str());
        std::fflush(stdout);
    }
    return 0;
}
