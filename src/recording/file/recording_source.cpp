#include "recording/file/recording_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

FileSource::FileSource(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        throw unreadable(path, std::strerror(errno));
    }
    // Opened without waiting for a writer (a pipe), then read as usual.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    check();
}

FileSource::FileSource(const std::string& path, int fd)
    : path_(path), fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {
    if (fd_ < 0) {
        throw unreadable(path, std::strerror(errno));
    }
    check();
    rewind();
}

void FileSource::check() {
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw unreadable(path_, "it is a folder");
    }
    regular_ = S_ISREG(info.st_mode);
}

FileSource::~FileSource() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::size_t FileSource::readSome(char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, room);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            throw unreadable(path_, std::strerror(errno));
        }
    }
}

bool FileSource::rewind() {
    return regular_ && ::lseek(fd_, 0, SEEK_SET) == 0;
}

}  // namespace wyrm
