#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "pty_session.hpp"
#include "vt_screen.hpp"

namespace bench {

// Answers whatever the game asks on its way from the title to the town: the
// title's space bar, the name, keep the rolls, the first class, and every
// pause. It reads the screen, never counts keys, so a game that takes
// another turn on the way still gets there.
class TownRoute {
  public:
    // The keys that answer the screen once the game waits on it, or nothing
    // when the screen asks nothing the route knows.
    [[nodiscard]] std::optional<std::string> answer(const VtScreen& screen);

  private:
    bool named_ = false;
};

// Whether the screen shows the Town Square.
[[nodiscard]] bool atTownSquare(const VtScreen& screen);

// Whether the screen shows the lobby's menu, waiting for a choice.
[[nodiscard]] bool atLobbyMenu(const VtScreen& screen);

// Answers the game's screens on its way (see TownRoute), each once it has
// been quiet for `quiet`, until the target screen shows; false when `limit`
// passes first or the game ends. With WYRMDELVE_BENCH_DEBUG set, every
// screen seen goes to standard error.
bool advanceTo(PtySession& game, const std::function<bool(const VtScreen&)>& target,
               std::chrono::milliseconds quiet, std::chrono::milliseconds limit);

}  // namespace bench
