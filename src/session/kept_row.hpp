#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "play/play_game.hpp"
#include "recording/recording_sink.hpp"
#include "session/player_share.hpp"
#include "store/game_store.hpp"

namespace wyrm {

// The recording of a game whose lease has a time to live: at each line the
// lease is renewed (the index asks its server only once a third of the time
// has passed). A player who leaves the game idle past the time to live
// keeps it unless another host takes it up meanwhile; then this session's
// next key ends its game, cleanly, with one line (RecordingUnwritable), so
// that two hosts never write one recording.
class SinkLeased : public RecordingSink {
  public:
    SinkLeased(RecordingSink& sink, GameIndex& index, std::string file)
        : sink_(sink), index_(index), file_(std::move(file)) {}

    void writeLine(std::string_view line) override;
    // Whether another host took the game up.
    [[nodiscard]] bool lost() const { return lost_; }

  private:
    RecordingSink& sink_;
    GameIndex& index_;
    std::string file_;
    bool lost_ = false;
};

// A game kept in a store: its row is written when the game starts and when
// it is left, by the program that plays it. The index is only ever a help
// (the recording is the truth and the index is rebuilt from it), so a row
// that cannot be written never stops the game.
class KeptRow {
  public:
    KeptRow(std::shared_ptr<GameStore> store, KeptGame game)
        : store_(std::move(store)), game_(std::move(game)) {}
    ~KeptRow();
    KeptRow(const KeptRow&) = delete;
    KeptRow& operator=(const KeptRow&) = delete;

    // Takes the store's lease of the game for this session, before the
    // game is prepared; throws SessionProblem when another session holds
    // it. Let go when the row is.
    void takeLease();

    void started();
    void left(const GameOutcome& outcome);
    // The recording stopped short of the game's end (it could not be
    // written further): the row is learnt again from what it holds, unless
    // another host took the game up, whose row it is now.
    void cut();

    [[nodiscard]] const KeptGame& game() const { return game_; }
    [[nodiscard]] GameStore& store() { return *store_; }
    [[nodiscard]] std::string path() const { return store_->pathOf(game_); }

    // The recording may grow by this many bytes at most (a player's share
    // of a server).
    void allowBytes(std::uint64_t room) { room_ = room; }
    // Where the game's lines go: the sink, within the room allowed, the
    // game's lease renewed as they go.
    [[nodiscard]] RecordingSink& within(RecordingSink& sink);

  private:
    std::shared_ptr<GameStore> store_;
    KeptGame game_;
    std::optional<std::uint64_t> room_;
    std::optional<SinkWithin> limited_;
    std::optional<SinkLeased> leasedSink_;
    bool leased_ = false;
};

// Seconds since 1970, UTC.
[[nodiscard]] std::int64_t secondsNow();

}  // namespace wyrm
