#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

// What a player does in the lobby.
enum class LobbyActivity { Playing, Continuing, Watching, Replaying };

// The lines the lobby writes for its player, each beginning with the name.
class PlayerLog {
  public:
    PlayerLog(std::shared_ptr<LobbyLog> sink, std::string player)
        : sink_(std::move(sink)), player_(std::move(player)) {}

    void loggedIn() const { write(" logged in"); }
    void refused(const std::string& why) const { write(" was refused: " + why); }
    // A line of the lobby's settings that its lobby passed over.
    void passedOver(const std::string& setting) const { write("'s lobby passed over " + setting); }
    // The game (of `owner`'s) the player begins to play or watch, and how
    // that ended.
    void begun(LobbyActivity activity, const std::string& owner, const std::string& path) const;
    void ended(LobbyActivity activity, const std::string& path, const SessionEnd& end) const;
    // The lobby's own end: the player left, or the session was ended.
    void left(const SessionEnd& end) const;

  private:
    void write(const std::string& what) const { sink_->write(player_ + what); }

    std::shared_ptr<LobbyLog> sink_;
    std::string player_;
};

// The system's log (syslog: the journal, /var/log/syslog), as "wyrmdelve"
// with the process's id, of the user facility.
[[nodiscard]] std::shared_ptr<LobbyLog> systemLobbyLog();

}  // namespace wyrm
