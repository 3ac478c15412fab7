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

FileSource::FileSource(const std::string& path)
    : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (!fd_.isOpen()) {
        throw unreadable(path, std::strerror(errno));
    }
    // Opened without waiting for a writer (a pipe), then read as usual.
    ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
    check();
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
}

std::size_t FileSource::readSome(char* into, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd_.get(), into, room);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            throw unreadable(path_, std::strerror(errno));
        }
    }
}

bool FileSource::rewind() {
    return regular_ && ::lseek(fd_.get(), 0, SEEK_SET) == 0;
}

}  // namespace wyrm
