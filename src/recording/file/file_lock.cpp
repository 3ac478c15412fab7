#include "recording/file/file_lock.hpp"

#include <sys/file.h>

#include <cerrno>
#include <ctime>

namespace wyrm {

namespace {

// A game holds its lock for the whole game; a look at the lock lasts a
// moment. So a lock found held is tried again for a twentieth of a second
// before the file is taken to be another game's.
constexpr int kTries = 10;
constexpr long kPauseNanoseconds = 5'000'000;

}  // namespace

LockTaken lockForRecording(int fd) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return LockTaken::Taken;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return LockTaken::Failed;
        }
        const timespec pause{.tv_sec = 0, .tv_nsec = kPauseNanoseconds};
        ::nanosleep(&pause, nullptr);
    }
    return LockTaken::HeldElsewhere;
}

bool recordingLockHeld(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            ::flock(fd, LOCK_UN);
            return false;
        }
        if (errno != EINTR) {
            return errno == EWOULDBLOCK;
        }
    }
}

}  // namespace wyrm
