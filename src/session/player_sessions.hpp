#pragma once

#include <optional>
#include <string>

#include "recording/file/descriptor.hpp"

namespace wyrm {

// How many lobbies one player may have open at once when the server's
// configuration does not say (--sessions N).
inline constexpr unsigned kDefaultSessionsAtOnce = 3;
// The most the configuration may allow.
inline constexpr unsigned kMostSessionsAtOnce = 99;

// One of the places a player's lobby holds while it runs: the lock of a
// file `NAME.K.lock` in the sessions' folder, K from 1 to the most the
// player may have. The system drops the lock with the process, however it
// ends, so a session that died frees its place at once.
class PlayerSession {
  public:
    // A free place of the player's in the folder, or nothing when all `most`
    // are held. Throws SessionProblem when the folder takes no lock files.
    [[nodiscard]] static std::optional<PlayerSession> take(const std::string& folder,
                                                           const std::string& player,
                                                           unsigned most);

  private:
    explicit PlayerSession(Descriptor lock) : lock_(std::move(lock)) {}
    Descriptor lock_;
};

}  // namespace wyrm
