/*
 * Words the log lines for what a player does in the lobby. The activity chooses the wording, and
 * the SessionEnd tells how a game or the whole session finished, with whyEnded explaining a status
 * that is not 0. Each text starts with a blank or "'s", since write puts the player's name
 * directly before it.
 */
#include "session/lobby_log.hpp"

#include <csignal>
#include <cstring>

namespace wyrm {

namespace {

// Expects a status other than 0: 1 stands for the lost terminal, and the rest is read as 128 plus
// a signal's number. So 129 gives 1, SIGHUP, and 143 gives 15, SIGTERM.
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

// The order matters: a problem outranks how the game stood, and a game that is over outranks the
// status, so a cut is reported only when neither is set and the status is not 0.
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

}  // namespace

void PlayerLog::begun(LobbyActivity activity, const std::string& owner,
                      const std::string& path) const {
    switch (activity) {
        case LobbyActivity::Playing:
            write(" began a new game: " + path);
            return;
        case LobbyActivity::Continuing:
            write(" continued a game: " + path);
            return;
        case LobbyActivity::Watching:
            write(" is watching " + owner + "'s game: " + path);
            return;
        case LobbyActivity::Replaying:
            write(" is replaying a game: " + path);
            return;
    }
}

void PlayerLog::ended(LobbyActivity activity, const std::string& path,
                      const SessionEnd& end) const {
    switch (activity) {
        case LobbyActivity::Playing:
        case LobbyActivity::Continuing:
            write("'s game " + path + " ended: " + endingOf(end));
            return;
        case LobbyActivity::Watching:
        case LobbyActivity::Replaying:
            // How the watcher's own session went is logged when it ends.
            write(" stopped watching " + path +
                  (end.problem.empty() ? std::string() : ": " + end.problem));
            return;
    }
}

void PlayerLog::left(const SessionEnd& end) const {
    if (end.status == 0) {
        write(" left");
        return;
    }
    // The status is put into words only when there is no problem text to give.
    write("'s session was ended by " + (end.problem.empty() ? whyEnded(end.status) : end.problem));
}

}  // namespace wyrm
