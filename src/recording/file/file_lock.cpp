#include "recording/file/file_lock.hpp"

#include <fcntl.h>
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

namespace {

// The whole file, however long it grows.
struct flock wholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

}  // namespace

void markContinuing(int fd) {
    // Where the system has no such locks the game is only listed sooner.
    struct flock mark = wholeFile(F_RDLCK);
    (void)::fcntl(fd, F_OFD_SETLK, &mark);
}

void unmarkContinuing(int fd) {
    struct flock mark = wholeFile(F_UNLCK);
    (void)::fcntl(fd, F_OFD_SETLK, &mark);
}

bool markedContinuing(int fd) {
    struct flock probe = wholeFile(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace wyrm
