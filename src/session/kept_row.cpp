#include "session/kept_row.hpp"

#include <ctime>

namespace wyrm {

std::int64_t secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

RecordingSink& KeptRow::within(RecordingSink& sink) {
    if (!room_) {
        return sink;
    }
    return limited_.emplace(sink, *room_);
}

void KeptRow::started() {
    try {
        store_->started(game_, secondsNow());
    } catch (const StoreProblem&) {
        // Found again from the recording the next time the games are looked at.
    }
}

void KeptRow::left(const GameOutcome& outcome) {
    try {
        store_->left(game_, outcome, secondsNow());
    } catch (const StoreProblem&) {
        // As above.
    }
}

}  // namespace wyrm

namespace wyrm {

void KeptRow::cut() {
    try {
        store_->index().put(store_->fromRecording(game_.file, game_.player));
    } catch (const StoreProblem&) {
        // As above.
    }
}

}  // namespace wyrm
