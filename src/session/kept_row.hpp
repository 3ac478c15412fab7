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
    // written further): the row is learnt again from what it holds.
    void cut();

    [[nodiscard]] const KeptGame& game() const { return game_; }
    [[nodiscard]] GameStore& store() { return *store_; }
    [[nodiscard]] std::string path() const { return store_->pathOf(game_); }

    // The recording may grow by this many bytes at most (a player's share
    // of a server).
    void allowBytes(std::uint64_t room) { room_ = room; }
    // Where the game's lines go: the sink, within the room allowed.
    [[nodiscard]] RecordingSink& within(RecordingSink& sink);

  private:
    std::shared_ptr<GameStore> store_;
    KeptGame game_;
    std::optional<std::uint64_t> room_;
    std::optional<SinkWithin> limited_;
    bool leased_ = false;
};

// Seconds since 1970, UTC.
[[nodiscard]] std::int64_t secondsNow();

}  // namespace wyrm
