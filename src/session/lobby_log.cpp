#include "session/lobby_log.hpp"

#include <csignal>
#include <cstring>

namespace wyrm {

std::string whyEnded(int status) {
    if (status == 1) {
        return "the loss of the terminal";
    }
    const int signal = status - 128;
    switch (signal) {
        case SIGHUP:
            return "a hang-up (SIGHUP)";
        case SIGTERM:
            return "a termination (SIGTERM)";
        default:
            return "signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
    }
}

std::string endingOf(const SessionEnd& end) {
    if (!end.problem.empty()) {
        return "failed: " + end.problem;
    }
    if (end.over) {
        switch (*end.over) {
            case GameOver::Quit:
                return "quit; it can be continued";
            case GameOver::HeroDied:
                return "the hero died";
            case GameOver::MayorsEnding:
                return "the mayor ended it";
        }
    }
    if (end.status == 0) {
        return "ended";
    }
    return "cut by " + whyEnded(end.status) + "; it can be continued";
}

}  // namespace wyrm
