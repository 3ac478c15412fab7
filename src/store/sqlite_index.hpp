#pragma once

#include <memory>
#include <string>

#include "store/game_index.hpp"

struct sqlite3;

namespace wyrm {

// The index of one host's games in an SQLite file beside them: written
// ahead (WAL) so that readers never wait for a writer, every write in a
// transaction that takes the write lock at its start (so two writers queue
// on the busy timeout instead of failing with "database is locked"), and a
// schema version in the file's user_version.
//
// Who plays a game is the recording's own lock: the lease is taken by the
// recording file itself, and beingPlayed looks at the lock of the file in
// `folder`.
class SqliteIndex : public GameIndex {
  public:
    // How the file was found when it was opened.
    enum class Opened {
        Kept,  // an index of this schema
        Made,  // none was there, or it was damaged or of another schema:
               // it is new and empty, to be filled from the recordings
    };

    // Opens (or makes) the index at `file`, never through a symbolic link;
    // `folder` holds the recordings its rows name. A file that is no
    // database, is damaged or has another schema is replaced by a new one;
    // damage met later, in use, is a StoreProblem, and the file is replaced
    // when it is next opened.
    // Throws StoreProblem when the file cannot be made.
    SqliteIndex(const std::string& file, std::string folder);
    ~SqliteIndex() override;
    SqliteIndex(const SqliteIndex&) = delete;
    SqliteIndex& operator=(const SqliteIndex&) = delete;

    [[nodiscard]] Opened opened() const { return opened_; }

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

    // The schema this program writes.
    static constexpr int kSchemaVersion = 1;

  private:
    class Statement;
    bool openFile();
    void prepareSchema();
    void exec(const char* sql);
    [[nodiscard]] StoreProblem problem(const std::string& doing) const;
    [[nodiscard]] std::vector<KeptGame> rows(const char* sql, const std::string* player, Page page);
    void write(const KeptGame& game, bool replace);
    // The games entered in one transaction, the index emptied first when
    // asked.
    void enterAll(std::span<const KeptGame> games, bool emptiedFirst);

    std::string file_;
    std::string folder_;
    sqlite3* db_ = nullptr;
    Opened opened_ = Opened::Kept;
    mutable bool damaged_ = false;  // met damage in use: made again at the next open
};

}  // namespace wyrm
