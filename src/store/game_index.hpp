#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/kept_game.hpp"

namespace wyrm {

// The index cannot be read or written (a full disk, a folder that cannot
// be written); the message is one line. The recordings stay the truth, so
// a game goes on without its index rather than stop for it.
class StoreProblem : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A page of a list: rows [from, from + count).
struct Page {
    std::size_t from = 0;
    std::size_t count = 0;
};

// The index of the kept games: a row a game, rebuilt from the recordings
// whenever it is lost. Every list comes newest first, in the true order of
// the games' beginnings (the second, then the game within the second), one
// page at a time, so a list costs the same however many games are kept.
//
// One host serves it from SQLite (sqlite_index.hpp), where who plays a game
// is the recording's own lock (flock). An engine that serves several hosts
// holds that as a lease here instead, since a lock does not reach across
// hosts: takeLease and beingPlayed are its side of it. Every call throws
// StoreProblem when the index cannot answer.
class GameIndex {
  public:
    virtual ~GameIndex() = default;

    // Writes the game's row, replacing what the index had for its file: the
    // program that plays a game knows it best.
    virtual void put(const KeptGame& game) = 0;
    // Enters games found in the recordings, keeping any row the index has
    // for their files already (a program playing one may have written it
    // meanwhile). One transaction for them all.
    virtual void enterFound(std::span<const KeptGame> games) = 0;
    virtual void forget(const std::string& file) = 0;
    // The index emptied and filled with the games found in the recordings,
    // in one transaction: no reader on any host sees it empty or half made,
    // and a rebuild that fails leaves it as it was.
    virtual void replaceAll(std::span<const KeptGame> games) = 0;

    [[nodiscard]] virtual std::optional<KeptGame> find(const std::string& file) = 0;
    // Every file the index knows of the player's.
    [[nodiscard]] virtual std::vector<std::string> filesOf(const std::string& player) = 0;
    // The player's games that can be continued (being played or put down).
    [[nodiscard]] virtual std::vector<KeptGame> unfinishedOf(const std::string& player,
                                                             Page page) = 0;
    // The player's games that no program is playing.
    [[nodiscard]] virtual std::vector<KeptGame> gamesOf(const std::string& player, Page page) = 0;
    // Every game of the player's, played now or not.
    [[nodiscard]] virtual std::vector<KeptGame> everyGameOf(const std::string& player,
                                                            Page page) = 0;
    // Every player's games being played.
    [[nodiscard]] virtual std::vector<KeptGame> playing(Page page) = 0;
    // The games over that have never been looked at (no verdict yet), oldest
    // first.
    [[nodiscard]] virtual std::vector<KeptGame> uncheckedOver(Page page) = 0;
    // The checked games over, best first: the mayor's ending, then the most
    // experience, then the fewest keys.
    [[nodiscard]] virtual std::vector<KeptGame> best(Page page) = 0;
    // How many games the player keeps.
    [[nodiscard]] virtual std::size_t countOf(const std::string& player) = 0;
    // The bytes of the player's recordings, as last seen.
    [[nodiscard]] virtual std::uint64_t bytesOf(const std::string& player) = 0;

    // Who plays a game: true when this session may play it (no other holds
    // it), and then until it lets go or dies.
    [[nodiscard]] virtual bool takeLease(const std::string& file) = 0;
    // Called at each key of the game this session plays, so that a lease
    // with a time to live stays this session's while it is played: false
    // when it is no longer (it lapsed and another host took the game).
    [[nodiscard]] virtual bool renewLease(const std::string& file) = 0;
    virtual void releaseLease(const std::string& file) = 0;
    // Whether some session plays the game now.
    [[nodiscard]] virtual bool beingPlayed(const std::string& file) = 0;
    // The host that plays the game now, for an engine that serves several;
    // none when no session plays it or when there is but one host.
    [[nodiscard]] virtual std::optional<std::string> hostPlaying(const std::string& file) = 0;
};

}  // namespace wyrm
