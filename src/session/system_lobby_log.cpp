// The lobby's log in the system's log.
#include <syslog.h>

#include <string>

#include "session/command_line.hpp"
#include "session/lobby_log.hpp"

namespace wyrm {

namespace {

class SystemLobbyLog : public LobbyLog {
  public:
    SystemLobbyLog() { ::openlog("wyrmdelve", LOG_PID | LOG_NDELAY, LOG_USER); }
    ~SystemLobbyLog() override { ::closelog(); }
    SystemLobbyLog(const SystemLobbyLog&) = delete;
    SystemLobbyLog& operator=(const SystemLobbyLog&) = delete;

    void write(std::string_view line) override {
        // File names and refusals may hold any byte: the log gets them escaped.
        ::syslog(LOG_INFO, "%s", shownSafely(line).c_str());
    }
};

}  // namespace

std::shared_ptr<LobbyLog> systemLobbyLog() {
    return std::make_shared<SystemLobbyLog>();
}

}  // namespace wyrm
