#include "recording/file/recording_file.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/ending_notice.hpp"

namespace wyrm {

namespace {

std::string reason() {
    return std::strerror(errno);
}

// A pipe whose reader has gone would end the game by SIGPIPE, and a file
// grown past the size limit by SIGXFSZ, terminal and all: the signals are
// held back while writing, and taken away again if the write raised them,
// so the failed write is reported like any other.
class WriteSignalsHeld {
  public:
    WriteSignalsHeld() {
        sigemptyset(&held_);
        sigaddset(&held_, SIGPIPE);
        sigaddset(&held_, SIGXFSZ);
        sigpending(&before_);
        pthread_sigmask(SIG_BLOCK, &held_, &mask_);
    }
    ~WriteSignalsHeld() {
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&pending, signal) == 1 && sigismember(&before_, signal) == 0) {
                sigset_t raised;
                sigemptyset(&raised);
                sigaddset(&raised, signal);
                const timespec now{};
                sigtimedwait(&raised, nullptr, &now);
            }
        }
        pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    }
    WriteSignalsHeld(const WriteSignalsHeld&) = delete;
    WriteSignalsHeld& operator=(const WriteSignalsHeld&) = delete;

  private:
    sigset_t held_{};
    sigset_t mask_{};
    sigset_t before_{};
};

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
bool roomFor(int fd) {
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

// Writes the bytes whole. A regular file that takes only part of them (a
// full disk, the size limit) is cut back to where they began, so that the
// recording never ends in half a line and still reads. A pipe takes a line
// whole or not at all (a line is far shorter than PIPE_BUF).
//
// Once the program has been asked to end (a termination, a hang-up, Ctrl-C)
// a line that cannot go within a moment, or whose write fails, is left out
// without a word: the program is on its way out, with the status that
// ending gives (not this failure's), and the recording keeps every whole
// line before, as one cut off by a crash does.
void writeAll(int fd, std::string_view bytes, bool regular) {
    const WriteSignalsHeld held;
    const WritesWithoutBlocking nonBlocking(fd, !regular);
    const off_t start = regular ? ::lseek(fd, 0, SEEK_CUR) : -1;
    while (!bytes.empty()) {
        if (!regular && !roomFor(fd)) {
            return;
        }
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                continue;
            }
            const std::string why = reason();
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

BadRecording unreadable(const std::string& path, std::string_view why) {
    std::string message = "cannot read ";
    message += path;
    message += ": ";
    message += why;
    return BadRecording(message);
}

BadRecording inFile(const std::string& path, const BadRecording& problem) {
    std::string message = path;
    message += ": ";
    message += problem.what();
    return BadRecording(message);
}

}  // namespace

RecordingFile::RecordingFile(const std::string& path, bool replace, std::string_view header)
    : path_(path) {
    const auto refuse = [&path](const std::string& why) {
        return RecordingUnwritable("cannot record to " + path + ": " + why);
    };
    // A link is judged by what it names; one that names nothing is there
    // all the same, and is replaced like a file.
    struct stat existing {};
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode) && ::stat(path.c_str(), &existing) != 0) {
        existing.st_mode = S_IFREG | 0644;
    }
    if (exists && !replace) {
        throw refuse("the file exists (--force replaces it)");
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        throw refuse("it is a folder");
    }
    if (exists && S_ISREG(existing.st_mode)) {
        // The new recording is written under a temporary name; it takes the
        // old one's place in one step once the game starts (takePlace).
        temporary_ = path + ".XXXXXX";
        fd_ = ::mkstemp(temporary_.data());
    } else if (exists) {
        // A device or a pipe is written as it is; a pipe nobody reads is
        // refused rather than waited for.
        fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0 && ::isatty(fd_) == 1) {
            // Its lines would be written over the game's screens.
            ::close(fd_);
            fd_ = -1;
            throw refuse("it is a terminal");
        }
        if (fd_ >= 0) {
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        }
    } else {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created_ = fd_ >= 0;
    }
    if (fd_ < 0) {
        temporary_.clear();
        throw refuse(reason());
    }
    try {
        if (!temporary_.empty()) {
            ::fchmod(fd_, existing.st_mode & 07777);
        }
        struct stat opened {};
        regular_ = ::fstat(fd_, &opened) == 0 && S_ISREG(opened.st_mode);
        writeAll(fd_, header, regular_);
    } catch (const RecordingUnwritable& problem) {
        discard();
        ::close(fd_);
        fd_ = -1;
        throw refuse(problem.what());
    }
}

RecordingFile::~RecordingFile() {
    // A replacement that never took its place leaves the old file as it was.
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void RecordingFile::takePlace() {
    if (temporary_.empty()) {
        return;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        throw RecordingUnwritable("cannot record to " + path_ + ": " + reason());
    }
    temporary_.clear();
    created_ = true;
}

void RecordingFile::writeLine(std::string_view line) {
    try {
        writeAll(fd_, line, regular_);
    } catch (const RecordingUnwritable& problem) {
        throw RecordingUnwritable("cannot write the recording " + path_ + ": " + problem.what());
    }
}

void RecordingFile::discard() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    if (created_) {
        ::unlink(path_.c_str());
        created_ = false;
    }
}

Recording readRecordingFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        throw unreadable(path, reason());
    }
    // Opened without waiting for a writer (a pipe), then read as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw unreadable(path, "it is a folder");
    }
    // A file plainly too large is refused without reading it.
    if (S_ISREG(info.st_mode)) {
        try {
            requireRecordingSize(static_cast<std::size_t>(info.st_size));
        } catch (const BadRecording& problem) {
            ::close(fd);
            throw inFile(path, problem);
        }
    }
    // Reads at most one byte more than a recording may hold, so that an
    // endless source (a device, a pipe) cannot keep the game waiting.
    std::string text;
    std::vector<char> chunk(1U << 16U);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const std::string why = reason();
            ::close(fd);
            throw unreadable(path, why);
        }
        if (n == 0) {
            break;
        }
        text.append(chunk.data(), static_cast<std::size_t>(n));
        if (text.size() > kLargestRecording) {
            break;
        }
    }
    ::close(fd);
    try {
        return parseRecording(text);
    } catch (const BadRecording& problem) {
        throw inFile(path, problem);
    }
}

}  // namespace wyrm
