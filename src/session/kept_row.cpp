#include "session/kept_row.hpp"

#include <ctime>

#include "session/command_line.hpp"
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
    std::optional<std::string> host;
    try {
        taken = store_->index().takeLease(game_.file);
        if (!taken) {
            host = store_->index().hostPlaying(game_.file);
        }
    } catch (const StoreProblem& problem) {
        throw SessionProblem(problem.what());
    }
    if (!taken) {
        throw SessionProblem(path() + (host ? " is being played on host " + shownSafely(*host)
                                            : std::string(" is being played in another session")));
    }
    leased_ = true;
}

RecordingSink& KeptRow::within(RecordingSink& sink) {
    RecordingSink& limited = room_ ? limited_.emplace(sink, *room_) : sink;
    if (!leased_) {
        return limited;
    }
    return leasedSink_.emplace(limited, store_->index(), game_.file);
}

void SinkLeased::writeLine(std::string_view line) {
    bool kept = true;
    std::optional<std::string> host;
    try {
        kept = index_.renewLease(file_);
        if (!kept) {
            host = index_.hostPlaying(file_);
        }
    } catch (const StoreProblem&) {
        // The store's server cannot be reached for now: the game goes on,
        // and the lease is renewed at a later key once it answers.
    }
    if (!kept) {
        lost_ = true;
        throw RecordingUnwritable(" This game was taken up on host " +
                                  (host ? shownSafely(*host) : std::string("another host")) +
                                  " while it waited for your key: it goes on there.");
    }
    sink_.writeLine(line);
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
    if (leasedSink_ && leasedSink_->lost()) {
        return;
    }
    try {
        store_->index().put(store_->fromRecording(game_.file, game_.player));
    } catch (const StoreProblem&) {
        // As above.
    }
}

}  // namespace wyrm
