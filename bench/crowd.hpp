#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.hpp"
#include "town_route.hpp"

namespace bench {

// Many players at once, each a program on a pseudo-terminal of its own
// (the game, or ssh to a server that runs it), all read by one poll.
struct Player {
    explicit Player(PtySession s, bool lobby = false)
        : session(std::move(s)), staysInLobby(lobby) {}
    PtySession session;
    TownRoute route;
    bool staysInLobby = false;      // waits at the lobby's menu instead of starting a game
    std::size_t bytesAtAnswer = 0;  // the answer waits for output after the last one
    bool answered = false;
    std::optional<PtySession::Clock::time_point> arrived;  // the last byte of where it waits
    std::optional<PtySession::Clock::time_point> moved;    // the move's answer's last byte
};

// Reads whatever the players' programs have written, waiting at most `wait`
// for the first of them.
void pump(std::vector<Player>& players, std::chrono::milliseconds wait);

[[nodiscard]] bool quietSince(const Player& p, PtySession::Clock::time_point now,
                              PtySession::Clock::duration quiet);

// One pass of the way to the town: every player that is quiet at a screen
// the route knows gets its answer; every one quiet at the Town Square (or
// at the lobby's menu, for one that stays there) has arrived.
void answerScreens(std::vector<Player>& players);

// The players started at once and brought to where they wait.
struct Gathering {
    std::vector<Player> players;
    PtySession::Clock::time_point start;        // before the first was started
    PtySession::Clock::time_point lastArrived;  // `start` when none arrived
    int arrived = 0;
};

// Starts `count` players at once, each running `argv` with `environment`
// and WYRMDELVE_BENCH_PLAYER set to its number, and answers their screens
// (answerScreens) until every one has arrived or ended, or a minute and a
// tenth of a second a player have passed. The numbers `staysInLobby` holds
// for wait at the lobby's menu.
[[nodiscard]] Gathering gather(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment, int count,
                               const std::function<bool(int)>& staysInLobby);

// Ends every player's program and reaps it.
void endAll(std::vector<Player>& players);

// The pids WYRMDELVE_BENCH_SERVER lists (the sshd that serve the players),
// none when it is not set. Their descendants are the server's side of the
// players: each connection's sshd processes and the player's game, not the
// ssh clients on the bench's terminals, which would run on the players'
// machines.
[[nodiscard]] std::vector<pid_t> serverPids();

// Every process under the given ones, from one pass over /proc.
[[nodiscard]] std::vector<pid_t> descendantsOf(const std::vector<pid_t>& roots);

// The processes of each connection under the servers (a child of a server
// and everything under it), by the player its game was started for: the
// value after --player on the game's command line.
[[nodiscard]] std::map<std::string, std::vector<pid_t>> connectionsByPlayer(
    const std::vector<pid_t>& servers);

// Raises the limit of file descriptors for `count` players; what stops it,
// or nothing.
[[nodiscard]] std::string raiseDescriptorLimit(int count);

// Pseudo-terminals still free on the machine.
[[nodiscard]] long long pseudoTerminalsFree();

// The kernel's own memory for processes and terminals, machine-wide: stacks,
// page tables and the slab it cannot reclaim (task records, terminal buffers).
[[nodiscard]] long long kernelMemoryKiB();

[[nodiscard]] long long readNumber(const char* path);

[[nodiscard]] double seconds(PtySession::Clock::duration d);

// One number formatted for a table's cell.
[[nodiscard]] std::string text(const char* format, double value);

}  // namespace bench
