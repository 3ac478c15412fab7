#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "session/session.hpp"

namespace wyrm {

// Where the lobby tells the server's admin what its player does: each line
// one event (a login, a game begun, continued or ended and how, a game
// watched, a refusal), beginning with the player's name.
class LobbyLog {
  public:
    virtual ~LobbyLog() = default;
    virtual void write(std::string_view line) = 0;
};

// How a game ended, in words: "quit; it can be continued", "the hero died",
// "cut by a hang-up (SIGHUP); it can be continued"...
[[nodiscard]] std::string endingOf(const SessionEnd& end);
// What ended a session that ended with the status (1, or 128 + a signal):
// "the loss of the terminal", "a hang-up (SIGHUP)"...
[[nodiscard]] std::string whyEnded(int status);

// The system's log (syslog: the journal, /var/log/syslog), as "wyrmdelve"
// with the process's id, of the user facility.
[[nodiscard]] std::shared_ptr<LobbyLog> systemLobbyLog();

}  // namespace wyrm
