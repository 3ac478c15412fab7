#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "session/lobby_log.hpp"
#include "session/player_sessions.hpp"
#include "session/session.hpp"

namespace wyrm {

// Each prepares everything before the terminal is touched and throws
// SessionProblem (one line) when it cannot.

class GameStore;
class KeptRow;

// A game played on the terminal, recorded to a file when the options say;
// a game kept in a store has its row there (`kept`, its file the one
// recorded to).
[[nodiscard]] std::unique_ptr<SessionMode> liveGame(const PlayOptions& options,
                                                    std::shared_ptr<KeptRow> kept = nullptr);
// A new game of `player`'s kept in `store` (`kept` its row, allowed
// `room` bytes when given), recorded under a name of its own: another game
// begun in the same second may take the name chosen for this one before
// this one makes its file, and then the next free name is chosen.
[[nodiscard]] std::unique_ptr<SessionMode> newKeptGame(const std::shared_ptr<GameStore>& store,
                                                       const std::string& player,
                                                       PlayOptions options,
                                                       std::optional<std::uint64_t> room,
                                                       std::shared_ptr<KeptRow>& kept);
// A recording played back on the terminal at its pace (--replay).
[[nodiscard]] std::unique_ptr<SessionMode> watchedReplay(const std::string& path);
// A game watched as it is recorded (--replay --follow); a file no game is
// recording is watched as --replay watches it.
[[nodiscard]] std::unique_ptr<SessionMode> followedReplay(const std::string& path);
// The lobby a server runs for a player (--lobby DIR --player NAME), NAME
// already checked: the player's games under DIR/players/NAME, at most
// sessionsAtOnce lobbies of the player's open at once; what the player does
// goes to the log.
struct LobbySettings {
    std::string dir;
    std::string player;
    unsigned sessionsAtOnce = kDefaultSessionsAtOnce;
};
[[nodiscard]] std::unique_ptr<SessionMode> lobby(const LobbySettings& settings,
                                                 std::shared_ptr<LobbyLog> log);
// A recording checked without a terminal, at full speed (--replay --verify).
[[nodiscard]] std::unique_ptr<SessionMode> verifiedReplay(const std::string& path);
// A game put down, caught up from its recording and played on (--resume);
// the program as it was started names itself in the line on how to go on.
[[nodiscard]] std::unique_ptr<SessionMode> resumedGame(const std::string& path,
                                                       std::shared_ptr<KeptRow> kept = nullptr,
                                                       const std::string& program = "wyrmdelve");
// The player's own game, kept in the state folder (--keep [--new]): the
// newest unfinished one gone on with, or a new one. A folder that cannot
// keep it leaves the game unkept, with one line to say so.
[[nodiscard]] std::unique_ptr<SessionMode> keptGame(const PlayOptions& options);
// The row of a recording that lies among the player's kept games, so that
// --resume FILE keeps it up to date; nothing for any other file.
[[nodiscard]] std::shared_ptr<KeptRow> ownKeptRow(const std::string& path);

}  // namespace wyrm
