#include "platform/ending_notice.hpp"

#include <csignal>

namespace wyrm {

namespace {
// Written by a signal handler, hence a volatile sig_atomic_t, and static.
volatile std::sig_atomic_t gEndingAsked = 0;
}  // namespace

void noteEndingAsked() noexcept {
    gEndingAsked = 1;
}

bool endingAsked() noexcept {
    return gEndingAsked != 0;
}

}  // namespace wyrm
