#include "session/lobby_store.hpp"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "session/kept_row.hpp"
#include "session/lobby_settings.hpp"

#ifdef WYRMDELVE_WITH_POSTGRESQL
#include "store/postgres/postgres_index.hpp"
#endif

namespace wyrm {

namespace {

// A lease shorter than this would lapse between two keys of a player who
// merely reads the screen.
constexpr std::uint64_t kShortestLeaseSeconds = 1;
constexpr std::uint64_t kLongestLeaseSeconds = 24ULL * 60 * 60;

#ifdef WYRMDELVE_WITH_POSTGRESQL
// The host a lease names: the machine's own name, unless the host's sshd
// names it otherwise for the lobby (SetEnv WYRMDELVE_HOST_NAME=...), as
// when several hosts share one machine.
std::string thisHost() {
    if (const char* named = std::getenv("WYRMDELVE_HOST_NAME"); named != nullptr && *named != 0) {
        return named;
    }
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == 0) {
        return "unnamed host";
    }
    return name.data();
}

// This login's lobby, among the host's: its process, and when it began (a
// process number is used again once its process is gone).
std::string thisSession() {
    return std::to_string(::getpid()) + "@" + std::to_string(secondsNow());
}
#endif

}  // namespace

LobbyStoreChoice storeChoiceIn(const std::string& dir) {
    LobbyStoreChoice choice;
    forEachSetting(dir, [&](std::string_view name, std::string_view value) {
        if (name == kStorePostgresql && !value.empty()) {
            choice.postgresql = std::string(value);
        } else if (name == kLeaseSeconds) {
            if (const auto seconds = wholeNumber(value)) {
                choice.leaseTime = std::chrono::seconds(
                    std::clamp(*seconds, kShortestLeaseSeconds, kLongestLeaseSeconds));
            }
        }
    });
    return choice;
}

std::unique_ptr<GameStore> openLobbyStore(const std::string& dir) {
    const LobbyStoreChoice choice = storeChoiceIn(dir);
    if (!choice.postgresql) {
        return GameStore::open(dir, StoreLayout::Lobby);
    }
#ifdef WYRMDELVE_WITH_POSTGRESQL
    auto index = std::make_unique<PostgresIndex>(
        *choice.postgresql, LeaseHolder{.host = thisHost(), .session = thisSession()},
        choice.leaseTime);
    const bool made = index->made();
    auto store = std::make_unique<GameStore>(dir, StoreLayout::Lobby, std::move(index));
    if (made) {
        (void)store->rebuild();
    }
    return store;
#else
    throw StoreProblem(dir +
                       "/lobby.conf chooses PostgreSQL, which this build of the game lacks "
                       "(it was built without libpq)");
#endif
}

}  // namespace wyrm
