#include "session/kept_row.hpp"

#include <ctime>

#include "session/session.hpp"

namespace wyrm {

std::int64_t secondsNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

KeptRow::~KeptRow() {
    if (!leased_) {
        return;
    }
    try {
        store_->index().releaseLease(game_.file);
    } catch (const StoreProblem&) {
        // A lease of a session that is gone lapses by itself.
    }
}

void KeptRow::takeLease() {
    bool taken = false;
    try {
        taken = store_->index().takeLease(game_.file);
    } catch (const StoreProblem& problem) {
        throw SessionProblem(problem.what());
    }
    if (!taken) {
        throw SessionProblem(path() + " is being played in another session");
    }
    leased_ = true;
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
