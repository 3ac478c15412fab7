/*
 * Starts a crowd of programs on pseudo-terminals, plays each to the screen where it waits, and
 * gathers the process ids and machine figures a bench needs to weigh them. gather starts the
 * players and alternates pump, which reads their output, with answerScreens, which sends keys
 * based on what was read; endAll finishes them. The server's side is found separately:
 * childrenOfAll takes a snapshot of the process tree, and descendantsOf and connectionsByPlayer
 * walk it through under.
 */
#include "crowd.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

using namespace std::chrono_literals;
using Clock = PtySession::Clock;

constexpr auto kAnswerQuiet = 100ms;  // a program quiet this long waits for its key

// Every process's children, from one pass over /proc.
std::map<pid_t, std::vector<pid_t>> childrenOfAll() {
    std::map<pid_t, std::vector<pid_t>> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        // The command name stands in parentheses and may itself hold spaces or a ')', so only the
        // last ')' ends it. From "42 (a) b) S 7" the state S and the parent 7 are read, and 42 is
        // filed under 7. A process that ended since the listing gives an empty line and is
        // skipped.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        children[parent].push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// Walks down with a stack instead of recursion; the root itself is not in the result. Looking up a
// childless process adds an empty entry, which is why the map is not const.
std::vector<pid_t> under(std::map<pid_t, std::vector<pid_t>>& children, pid_t root) {
    std::vector<pid_t> found;
    std::vector<pid_t> todo{root};
    while (!todo.empty()) {
        const pid_t next = todo.back();
        todo.pop_back();
        for (const pid_t child : children[next]) {
            found.push_back(child);
            todo.push_back(child);
        }
    }
    return found;
}

// The value after --player on the process's command line, or "".
std::string playerOf(pid_t pid) {
    // Arguments are separated by NUL bytes, so each getline yields one whole argument, spaces
    // included. A process that is gone yields "".
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline");
    bool next = false;
    for (std::string word; std::getline(in, word, '\0');) {
        if (next) {
            return word;
        }
        next = word == "--player";
    }
    return {};
}

}  // namespace

void pump(std::vector<Player>& players, std::chrono::milliseconds wait) {
    std::vector<pollfd> fds;
    // Runs parallel to fds: closed sessions are left out, so an index into fds is not an index
    // into players.
    std::vector<Player*> owners;
    fds.reserve(players.size());
    for (Player& p : players) {
        if (!p.session.closed()) {
            fds.push_back({.fd = p.session.masterFd(), .events = POLLIN, .revents = 0});
            owners.push_back(&p);
        }
    }
    // A timeout and a failed or interrupted poll both end the pass without reading; gather simply
    // comes round again.
    if (fds.empty() || poll(fds.data(), fds.size(), static_cast<int>(wait.count())) <= 0) {
        return;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        // Any event counts, not only POLLIN, so a hang-up is followed by a read too.
        if (fds[i].revents != 0) {
            owners[i]->session.readOnce(0ms);
        }
    }
}

bool quietSince(const Player& p, Clock::time_point now, Clock::duration quiet) {
    // A program that has written nothing yet is not quiet, however long ago it was started.
    return p.session.lastByte() && now - *p.session.lastByte() >= quiet;
}

void answerScreens(std::vector<Player>& players) {
    const auto now = Clock::now();
    for (Player& p : players) {
        if (p.arrived || p.session.closed() || !quietSince(p, now, kAnswerQuiet)) {
            continue;
        }
        // Without this check the old screen, still quiet, would be given the same key again on the
        // next pass.
        if (p.answered && p.session.bytes() == p.bytesAtAnswer) {
            continue;  // still waiting for the answer to show
        }
        const VtScreen& screen = p.session.screen();
        if (p.staysInLobby ? atLobbyMenu(screen) : atTownSquare(screen)) {
            // The time of the last byte, not now, so the quiet wait does not count towards the
            // arrival.
            p.arrived = p.session.lastByte();
        } else if (const auto keys = p.route.answer(screen)) {
            p.session.send(*keys);
            p.answered = true;
            p.bytesAtAnswer = p.session.bytes();
        }
    }
}

Gathering gather(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 int count, const std::function<bool(int)>& staysInLobby) {
    Gathering gathering;
    std::vector<Player>& players = gathering.players;
    // Room for everyone up front, so that sessions are not moved as the vector grows.
    players.reserve(static_cast<std::size_t>(count));
    gathering.start = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> withNumber = environment;
        withNumber.push_back("WYRMDELVE_BENCH_PLAYER=" + std::to_string(i));
        players.emplace_back(PtySession::exec(argv, withNumber), staysInLobby(i));
        // After every 16th start (i = 15, 31, ...) the earlier players are served without waiting,
        // so they get on while the rest are still being started.
        if (i % 16 == 15) {
            pump(players, 0ms);
            answerScreens(players);
        }
    }
    // Counted from before the first start, so the starting itself uses up part of it: 200 players
    // have 60 + 20 = 80 seconds.
    const auto giveUp = gathering.start + 60s + count * 100ms;
    const auto everyoneThere = [&players] {
        // An ended program counts as done, or it would hold the loop until the deadline; its
        // arrived stays empty.
        return std::all_of(players.begin(), players.end(),
                           [](const Player& p) { return p.arrived || p.session.closed(); });
    };
    while (!everyoneThere() && Clock::now() < giveUp) {
        pump(players, 10ms);
        answerScreens(players);
    }
    gathering.lastArrived = gathering.start;
    for (const Player& p : players) {
        if (p.arrived) {
            ++gathering.arrived;
            gathering.lastArrived = std::max(gathering.lastArrived, *p.arrived);
        }
    }
    return gathering;
}

void endAll(std::vector<Player>& players) {
    // All are signalled before any is reaped, so the programs shut down side by side rather than
    // one after another.
    for (Player& p : players) {
        kill(p.session.pid(), SIGTERM);
    }
    players.clear();  // each session reaps its program
}

std::vector<pid_t> serverPids() {
    const char* listed = std::getenv("WYRMDELVE_BENCH_SERVER");
    std::vector<pid_t> pids;
    std::istringstream in(listed == nullptr ? "" : listed);
    // Pids are separated by white space; reading stops at the first thing that is not a number.
    for (long pid = 0; in >> pid;) {
        pids.push_back(static_cast<pid_t>(pid));
    }
    return pids;
}

std::vector<pid_t> descendantsOf(const std::vector<pid_t>& roots) {
    // One snapshot serves all roots. A root that is itself below another would have its
    // descendants listed twice.
    auto children = childrenOfAll();
    std::vector<pid_t> found;
    for (const pid_t root : roots) {
        const std::vector<pid_t> some = under(children, root);
        found.insert(found.end(), some.begin(), some.end());
    }
    return found;
}

std::map<std::string, std::vector<pid_t>> connectionsByPlayer(const std::vector<pid_t>& servers) {
    auto children = childrenOfAll();
    std::map<std::string, std::vector<pid_t>> connections;
    for (const pid_t server : servers) {
        for (const pid_t connection : children[server]) {
            std::vector<pid_t> pids = under(children, connection);
            // under leaves out its root, so the connection's own process is added here.
            pids.push_back(connection);
            std::string player;
            for (const pid_t pid : pids) {
                if (player.empty()) {
                    player = playerOf(pid);
                }
            }
            // Several connections of one player are merged under one key; those with no --player
            // on any command line share the key "".
            std::vector<pid_t>& kept = connections[player];
            kept.insert(kept.end(), pids.begin(), pids.end());
        }
    }
    return connections;
}

std::string raiseDescriptorLimit(int count) {
    const auto needed = static_cast<rlim_t>(count) + 64;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // A limit already high enough is left as it is: 1,000 players need 1,064.
    if (limit.rlim_cur >= needed) {
        return {};
    }
    limit.rlim_cur = needed;
    limit.rlim_max = std::max(limit.rlim_max, needed);  // only root may raise the ceiling
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return "n/a (needs " + std::to_string(needed) + " file descriptors)";
    }
    return {};
}

long long pseudoTerminalsFree() {
    return readNumber("/proc/sys/kernel/pty/max") - readNumber("/proc/sys/kernel/pty/nr");
}

long long kernelMemoryKiB() {
    std::ifstream in("/proc/meminfo");
    long long total = 0;
    for (std::string key; in >> key;) {
        long long kib = 0;
        in >> kib;
        if (key == "KernelStack:" || key == "PageTables:" || key == "SUnreclaim:") {
            total += kib;
        }
        // Drops the unit after the number, up to the line's end, so the next word read is a key
        // again.
        in.ignore(64, '\n');
    }
    return total;
}

long long readNumber(const char* path) {
    std::ifstream in(path);
    // Stays 0 when the file cannot be opened or does not begin with a number.
    long long value = 0;
    in >> value;
    return value;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The format must take exactly one double; a result over 159 characters is cut short.
std::string text(const char* format, double value) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace bench
