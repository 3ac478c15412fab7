// A scratch PostgreSQL server for tests written as scripts (several hosts of
// one world sharing it): prints its libpq connection string on one line,
// then serves until its standard input ends or it is told to stop (SIGTERM,
// SIGINT, SIGHUP), and then stops it and removes its folder. A script runs
// it as a coprocess and closes its end of the pipe when done; if the script
// dies, the pipe closes all the same. Where the machine lacks the server it
// says why and ends with status 77, the tests' status for skipped.
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <iostream>
#include <variant>

#include "postgres/scratch_cluster.hpp"

namespace {

// Blocks until standard input ends or one of the signals comes.
void waitForTheEnd(int signals) {
    std::array<pollfd, 2> watched{pollfd{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0},
                                  pollfd{.fd = signals, .events = POLLIN, .revents = 0}};
    std::array<char, 512> ignored{};
    for (;;) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;  // interrupted
        }
        if (watched[1].revents != 0) {
            return;
        }
        if (watched[0].revents != 0 && ::read(STDIN_FILENO, ignored.data(), ignored.size()) <= 0) {
            return;
        }
    }
}

}  // namespace

int main() {
    // Blocked before the server starts, so a stop asked for at any moment
    // waits to be read here and the folder is always removed.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int stop : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        sigaddset(&stops, stop);
    }
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    const int signals = ::signalfd(-1, &stops, SFD_CLOEXEC);

    const auto tools = wyrm::testing::findClusterTools();
    if (const auto* why = std::get_if<std::string>(&tools)) {
        std::cerr << "SKIPPED: " << *why << '\n';
        return 77;
    }
    try {
        const wyrm::testing::ScratchCluster cluster(std::get<wyrm::testing::ClusterTools>(tools));
        std::cout << cluster.connectionString() << std::endl;
        waitForTheEnd(signals);
    } catch (const std::exception& failure) {
        std::cerr << "the scratch PostgreSQL server did not start: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
