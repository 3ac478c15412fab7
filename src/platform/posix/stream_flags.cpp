/*
 * Uses fcntl alone, so a crash handler can call the setter; F_GETFL's own failure value, -1, marks
 * a stream to skip.
 */
#include "platform/posix/stream_flags.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace wyrm {

StreamFlags streamFlags() {
    return {fcntl(STDIN_FILENO, F_GETFL), fcntl(STDOUT_FILENO, F_GETFL)};
}

void setStreamFlags(const StreamFlags& flags) {
    constexpr std::array kStreams{STDIN_FILENO, STDOUT_FILENO};
    for (std::size_t i = 0; i < kStreams.size(); ++i) {
        if (flags[i] >= 0) {
            fcntl(kStreams[i], F_SETFL, flags[i]);
        }
    }
}

}  // namespace wyrm
