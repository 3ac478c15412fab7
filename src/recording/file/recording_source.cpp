#include "recording/file/recording_source.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace wyrm {

namespace {

UnreadableRecording unreadable(const std::string& path, std::string_view why) {
    std::string message = "cannot read ";
    message += path;
    message += ": ";
    message += why;
    return UnreadableRecording(message);
}

}  // namespace

FileSource::FileSource(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (!fd_.isOpen()) {
        throw unreadable(path, std::strerror(errno));
    }
    check();
    // A file is read as usual; a pipe, opened without waiting for a
    // writer, is read without blocking (see the class).
    if (regular_) {
        ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
    }
}

FileSource::FileSource(const std::string& path, int fd)
    : path_(path), fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {
    if (!fd_.isOpen()) {
        throw unreadable(path, std::strerror(errno));
    }
    check();
    rewind();
}

void FileSource::check() {
    struct stat info {};
    if (::fstat(fd_.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw unreadable(path_, "it is a folder");
    }
    regular_ = S_ISREG(info.st_mode);
    pipe_ = S_ISFIFO(info.st_mode);
}

std::size_t FileSource::readSome(char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd_.get(), into, room);
        if (n > 0 || (n == 0 && regular_)) {
            return static_cast<std::size_t>(n);
        }
        if (n == 0) {
            ended_ = ended_ || writerGone();
            return 0;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        if (errno != EINTR) {
            throw unreadable(path_, std::strerror(errno));
        }
    }
}

bool FileSource::readyNow() const {
    return regular_ || polled() != 0;
}

short FileSource::polled() const {
    pollfd pipe{.fd = fd_.get(), .events = POLLIN, .revents = 0};
    return ::poll(&pipe, 1, 0) > 0 ? pipe.revents : short{0};
}

bool FileSource::writerGone() const {
    // A device read as ended has. A pipe reads as ended, too, while no
    // writer has opened it yet (a named pipe), but it has not hung up then;
    // nor has one that a writer has just opened and written to.
    if (!pipe_) {
        return true;
    }
    const short got = polled();
    return (got & POLLHUP) != 0 && (got & POLLIN) == 0;
}

void FileSource::awaitMore(std::chrono::milliseconds limit, std::span<const int> wakeOn) {
    if (!mayGrow()) {
        return;
    }
    std::vector<pollfd> waited{{.fd = fd_.get(), .events = POLLIN, .revents = 0}};
    for (const int fd : wakeOn) {
        waited.push_back({.fd = fd, .events = POLLIN, .revents = 0});
    }
    // A signal ends the wait too (poll is never restarted).
    ::poll(waited.data(), waited.size(), static_cast<int>(limit.count()));
}

bool FileSource::rewind() {
    return regular_ && ::lseek(fd_.get(), 0, SEEK_SET) == 0;
}

}  // namespace wyrm
