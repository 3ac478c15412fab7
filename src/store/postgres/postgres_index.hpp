#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/game_index.hpp"
#include "store/postgres/game_leases.hpp"
#include "store/postgres/postgres_connection.hpp"

namespace wyrm {

// The index of the games of a world that several hosts share, in the
// store's PostgreSQL database: the same rows and lists as one host's SQLite
// index, and who plays a game held as a lease (game_leases.hpp) rather than
// as the recording's lock, which does not reach from host to host. Every
// failure of the server is a StoreProblem of one line that never holds the
// password.
class PostgresIndex : public GameIndex {
  public:
    // Connects with the libpq connection string and brings the store's
    // tables to this program's version. `holder` names this host and this
    // session in the leases it takes; each lives `timeToLive` unless renewed.
    // Throws StoreProblem when the server cannot be reached or refuses.
    PostgresIndex(std::string_view connectionString, LeaseHolder holder,
                  std::chrono::milliseconds timeToLive);

    // Whether the store's tables were made now, in an empty database: the
    // index is then to be filled from the recordings.
    [[nodiscard]] bool made() const { return made_; }

    void put(const KeptGame& game) override;
    void enterFound(std::span<const KeptGame> games) override;
    void forget(const std::string& file) override;
    void replaceAll(std::span<const KeptGame> games) override;

    [[nodiscard]] std::optional<KeptGame> find(const std::string& file) override;
    [[nodiscard]] std::vector<std::string> filesOf(const std::string& player) override;
    [[nodiscard]] std::vector<KeptGame> unfinishedOf(const std::string& player, Page page) override;
    [[nodiscard]] std::vector<KeptGame> gamesOf(const std::string& player, Page page) override;
    [[nodiscard]] std::vector<KeptGame> everyGameOf(const std::string& player, Page page) override;
    [[nodiscard]] std::vector<KeptGame> playing(Page page) override;
    [[nodiscard]] std::vector<KeptGame> uncheckedOver(Page page) override;
    [[nodiscard]] std::vector<KeptGame> best(Page page) override;
    [[nodiscard]] std::size_t countOf(const std::string& player) override;
    [[nodiscard]] std::uint64_t bytesOf(const std::string& player) override;

    [[nodiscard]] bool takeLease(const std::string& file) override;
    [[nodiscard]] bool renewLease(const std::string& file) override;
    void releaseLease(const std::string& file) override;
    [[nodiscard]] bool beingPlayed(const std::string& file) override;
    [[nodiscard]] std::optional<std::string> hostPlaying(const std::string& file) override;

  private:
    // Runs the statement, a PostgresError made a StoreProblem. Where the
    // connection was lost, connects again and runs it once more; a server
    // that cannot be reached fails it with its one line.
    template <typename Action>
    auto asked(const char* doing, Action action) -> decltype(action());
    [[nodiscard]] bool reconnectDue() const;
    // A page of the games the statement lists: its values, then the page's
    // count and start as its last two parameters.
    [[nodiscard]] std::vector<KeptGame> gamesPaged(Sql statement,
                                                   const std::vector<SqlValue>& values, Page page);
    void reconnect();
    // The games entered in one transaction, the table emptied first when
    // asked.
    void enterAll(std::span<const KeptGame> games, bool emptiedFirst);

    // How many times as long as a failed reconnection took the index waits
    // before it tries again.
    static constexpr int kReconnectPauses = 10;

    PostgresConnection connection_;
    GameLeases leases_;
    LeaseHolder holder_;
    std::chrono::milliseconds timeToLive_;
    bool made_ = false;
    // When each game this session holds was last renewed, by this host's
    // steady clock: a renewal is asked of the server only once a third of
    // the time to live has passed.
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> renewedAt_;
    // No reconnection is tried before this time (see reconnect).
    std::chrono::steady_clock::time_point nextReconnect_;
};

}  // namespace wyrm
