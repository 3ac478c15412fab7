#include "recording/file/whole_write.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "recording/file/held_signals.hpp"
#include "recording/recording_sink.hpp"

namespace wyrm {

namespace {

// A pipe or a device is written without blocking while a line goes out, and
// waited on in poll instead: a write blocked on a pipe whose reader stopped
// reading goes on waiting through any signal (the handlers restart it),
// while poll returns to look whether the program was asked to end. The flags
// are the recording's own (it opened the pipe itself) and are put back.
class WritesWithoutBlocking {
  public:
    WritesWithoutBlocking(int fd, bool wanted)
        : fd_(fd), flags_(wanted ? ::fcntl(fd, F_GETFL) : -1) {
        if (flags_ >= 0) {
            ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
        }
    }
    ~WritesWithoutBlocking() {
        if (flags_ >= 0) {
            ::fcntl(fd_, F_SETFL, flags_);
        }
    }
    WritesWithoutBlocking(const WritesWithoutBlocking&) = delete;
    WritesWithoutBlocking& operator=(const WritesWithoutBlocking&) = delete;

  private:
    int fd_;
    int flags_;
};

// How long a line waits for room once the program has been asked to end:
// the last lines (Ctrl-C, the cut, the end) still reach a reader that is
// only slow, but a stalled one no longer holds the ending up.
constexpr int kLastLineWaitMs = 50;

// Waits until fd takes more bytes (or has failed, which the write then
// says); false when the program is asked to end and no room came within a
// moment.
bool roomFor(int fd, const EndingAsked& endingAsked) {
    pollfd out{.fd = fd, .events = POLLOUT, .revents = 0};
    for (;;) {
        const int n = ::poll(&out, 1, endingAsked() ? kLastLineWaitMs : -1);
        if (n != 0 && !(n < 0 && errno == EINTR)) {
            return true;
        }
        if (n == 0) {
            return false;
        }
    }
}

}  // namespace

void writeWhole(int fd, std::string_view bytes, bool regular, const EndingAsked& endingAsked) {
    const WriteSignalsHeld held;
    const WritesWithoutBlocking nonBlocking(fd, !regular);
    const off_t start = regular ? ::lseek(fd, 0, SEEK_CUR) : -1;
    while (!bytes.empty()) {
        if (!regular && !roomFor(fd, endingAsked)) {
            return;
        }
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            const std::string why = std::strerror(errno);
            if (start >= 0 && ::ftruncate(fd, start) == 0) {
                ::lseek(fd, start, SEEK_SET);
            }
            if (endingAsked()) {
                return;
            }
            throw RecordingUnwritable(why);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace wyrm
