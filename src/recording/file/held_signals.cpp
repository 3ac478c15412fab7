/*
 * Blocks signals for the calling thread while an object lives, and puts the saved mask back when
 * it goes. Nested objects must therefore end in reverse order, on the thread that made them.
 */
#include "recording/file/held_signals.hpp"

#include <pthread.h>

#include <ctime>

namespace wyrm {

namespace {

constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};

template <std::size_t N>
sigset_t setOf(const int (&signals)[N]) {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

WriteSignalsHeld::WriteSignalsHeld() {
    const sigset_t held = setOf(kWriteSignals);
    // Noted before the write, so that a signal already pending is not mistaken for one the write
    // raised.
    sigpending(&before_);
    pthread_sigmask(SIG_BLOCK, &held, &mask_);
}

WriteSignalsHeld::~WriteSignalsHeld() {
    sigset_t pending;
    sigpending(&pending);
    for (const int signal : kWriteSignals) {
        if (sigismember(&pending, signal) == 1 && sigismember(&before_, signal) == 0) {
            sigset_t raised;
            sigemptyset(&raised);
            sigaddset(&raised, signal);
            // A zero timeout takes the pending signal without waiting.
            const timespec now{};
            sigtimedwait(&raised, nullptr, &now);
        }
    }
    // Comes last: unblocking earlier would deliver the signals that the loop takes away.
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() {
    const sigset_t held = setOf(kEndingSignals);
    pthread_sigmask(SIG_BLOCK, &held, &mask_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
}

}  // namespace wyrm
