#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "play/play_game.hpp"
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

    void started();
    void left(const GameOutcome& outcome);

    [[nodiscard]] const KeptGame& game() const { return game_; }
    [[nodiscard]] GameStore& store() { return *store_; }
    [[nodiscard]] std::string path() const { return store_->pathOf(game_); }

  private:
    std::shared_ptr<GameStore> store_;
    KeptGame game_;
};

// Seconds since 1970, UTC.
[[nodiscard]] std::int64_t secondsNow();

}  // namespace wyrm
