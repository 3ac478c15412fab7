/*
 * Walks a game to a wanted screen by matching prompt texts. advanceTo waits for output to settle,
 * tests the target, then sends the keys TownRoute picks for that screen; the route remembers only
 * whether the name was given.
 */
#include "town_route.hpp"

#include <cstdio>
#include <cstdlib>

namespace bench {

std::optional<std::string> TownRoute::answer(const VtScreen& screen) {
    // A player on a server comes to the lobby first: a new game.
    if (atLobbyMenu(screen)) {
        return "N";
    }
    // Once the name is given, this prompt is passed over even if its text is still showing, so the
    // later questions get their turn.
    if (!named_ && screen.contains("Enter your name adventurer:")) {
        named_ = true;
        return "Bench\r";
    }
    if (screen.contains("[K]eep")) {
        return "K";
    }
    if (screen.contains("Choose your character's class:")) {
        return "1";
    }
    if (screen.contains("[space bar]") || screen.contains(" Press [SPACE].")) {
        return " ";
    }
    if (screen.contains(" Press [ENTER].")) {
        return "\r";
    }
    return std::nullopt;
}

bool atTownSquare(const VtScreen& screen) {
    return screen.contains(" * Town Square *");
}

bool atLobbyMenu(const VtScreen& screen) {
    return screen.contains(" (N,C,W,R,H,L)");
}

bool advanceTo(PtySession& game, const std::function<bool(const VtScreen&)>& target,
               std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    // The deadline is tested only between rounds, so a call can outlast the limit by one round.
    const auto end = PtySession::Clock::now() + limit;
    TownRoute route;
    while (PtySession::Clock::now() < end) {
        game.settle(quiet, std::chrono::seconds(5));
        const VtScreen& s = game.screen();
        if (std::getenv("WYRMDELVE_BENCH_DEBUG") != nullptr) {
            for (int r = 0; r < VtScreen::kRows; ++r) {
                std::fprintf(stderr, "%2d|%s|\n", r + 1, s.rowText(r).c_str());
            }
        }
        // Comes before answering: with atLobbyMenu as the target, the menu is left waiting and no
        // N is sent.
        if (target(s)) {
            return true;
        }
        if (game.closed()) {
            return false;
        }
        if (const auto keys = route.answer(s)) {
            game.send(*keys);
        }
    }
    return false;
}

}  // namespace bench
