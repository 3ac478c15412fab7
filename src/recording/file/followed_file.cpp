#include "recording/file/followed_file.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "recording/file/file_lock.hpp"
#include "recording/file/named_file.hpp"

namespace wyrm {

FollowedFile::FollowedFile(const std::string& path) : path_(path), bytes_(path) {
    if (!bytes_.rewindable() || !recordingLockHeld(file())) {
        return;
    }
    // The file opened, not whatever takes its name later; the loss of its
    // name (IN_ATTRIB: a resume renames the new recording over it) wakes
    // the wait as a write does.
    changes_ = Descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    const std::string opened = "/proc/self/fd/" + std::to_string(file());
    const std::uint32_t changes = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVE_SELF;
    if (changes_.isOpen() && (::inotify_add_watch(changes_.get(), opened.c_str(), changes) >= 0 ||
                              ::inotify_add_watch(changes_.get(), path.c_str(), changes) >= 0)) {
        growing_ = true;
    }
}

std::size_t FollowedFile::readSome(char* into, std::size_t room) {
    const std::size_t n = bytes_.readSome(into, room);
    if (n > 0 || !growing_) {
        return n;
    }
    // Looked at before the lock: a resume renames its file over this one
    // before it lets go of this one's lock.
    if (replaced()) {
        throw RecordingMovedOn("the game moved on to a new recording");
    }
    if (recordingLockHeld(file())) {
        return n;
    }
    // The game let go of the file after its last write: what it wrote
    // before is there to be read now, and then the file ends.
    growing_ = false;
    return bytes_.readSome(into, room);
}

bool FollowedFile::replaced() const {
    struct stat named {};
    struct stat opened {};
    return ::stat(path_.c_str(), &named) == 0 && ::fstat(file(), &opened) == 0 &&
           !sameFile(named, opened);
}

void FollowedFile::awaitMore(std::chrono::milliseconds limit, std::span<const int> wakeOn) {
    if (!growing_) {
        bytes_.awaitMore(limit, wakeOn);
        return;
    }
    std::vector<pollfd> waited{{.fd = changes_.get(), .events = POLLIN, .revents = 0}};
    for (const int fd : wakeOn) {
        waited.push_back({.fd = fd, .events = POLLIN, .revents = 0});
    }
    // A signal ends the wait too (poll is never restarted).
    const pollfd& changed = waited.front();
    if (::poll(waited.data(), waited.size(), static_cast<int>(limit.count())) > 0 &&
        changed.revents != 0) {
        // What changed does not matter: the file is read again.
        alignas(inotify_event) char events[4096];
        while (::read(changes_.get(), events, sizeof events) > 0) {
        }
    }
    // A recording read to its end (its game over, or put down) may still
    // move on, or its game end: both are told here too, for a watcher
    // who waits on after the end.
    if (!allRead()) {
        return;
    }
    if (replaced()) {
        throw RecordingMovedOn("the game moved on to a new recording");
    }
    growing_ = recordingLockHeld(file());
}

bool FollowedFile::allRead() const {
    struct stat info {};
    const off_t at = ::lseek(file(), 0, SEEK_CUR);
    return ::fstat(file(), &info) == 0 && at >= info.st_size;
}

}  // namespace wyrm
