#include "recording/file/recording_file.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ending_notice.hpp"
#include "recording/file/file_lock.hpp"
#include "recording/file/folder.hpp"
#include "recording/file/named_file.hpp"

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

}  // namespace

namespace {

// How often a path that changed between a look and a lock (another game
// took or replaced the file at that moment) is looked at again.
constexpr int kLooks = 10;

// An existing file opened by its name in its folder: for its lock and for
// reading, or, when it cannot be read and reading is not needed, for its
// lock alone. Never waits (the name may have become a pipe meanwhile).
Descriptor openExisting(const Descriptor& folder, const std::string& name, bool toRead) {
    constexpr int kFlags = O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folder.get(), name.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES && !toRead) {
        fd = ::openat(folder.get(), name.c_str(), O_WRONLY | kFlags);
    }
    return Descriptor(fd);
}

// A name gone or turned into a link between the look and the open.
bool changedMeanwhile(int error) {
    return error == ENOENT || error == ELOOP;
}

bool isTerminal(const std::string& path) {
    const Descriptor device(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    return device.isOpen() && ::isatty(device.get()) == 1;
}

// Why a path that names neither a file nor a pipe cannot be recorded to.
std::string notRecordable(const NamedFile& named, const std::string& path) {
    switch (named.kind) {
        case FileKind::Folder:
            return "it is a folder";
        case FileKind::Device:
            // A terminal's lines would be written over the game's screens.
            return isTerminal(path) ? "it is a terminal" : "it is a device, not a file";
        case FileKind::Socket:
            return "it is a socket, not a file";
        case FileKind::Descriptor:
            return "it is an open descriptor, not a file";
        case FileKind::Unreachable:
            return std::strerror(named.error);
        case FileKind::Missing:
        case FileKind::Regular:
        case FileKind::Pipe:
            break;
    }
    return "it is not a file";
}

}  // namespace

RecordingFile::RecordingFile(const std::string& path, bool replace, std::string_view header)
    : path_(path) {
    for (int look = 0; look < kLooks; ++look) {
        const NamedFile named = findNamedFile(path);
        Attempt attempt = Attempt::LookAgain;
        switch (named.kind) {
            case FileKind::Missing:
                attempt = create(named, replace, header);
                break;
            case FileKind::Regular:
                attempt = replaceFile(named, replace, header);
                break;
            case FileKind::Pipe:
                attempt = writePipe(named, header);
                break;
            case FileKind::Folder:
            case FileKind::Device:
            case FileKind::Socket:
            case FileKind::Descriptor:
            case FileKind::Unreachable:
                throw refuse(notRecordable(named, path));
        }
        if (attempt == Attempt::Done) {
            return;
        }
    }
    throw refuse("the file keeps changing");
}

RecordingFile::RecordingFile(ToContinue /*unused*/, const std::string& path) : path_(path) {
    for (int look = 0; look < kLooks; ++look) {
        const NamedFile named = findNamedFile(path);
        switch (named.kind) {
            case FileKind::Regular:
                if (takeToContinue(named) == Attempt::Done) {
                    return;
                }
                break;
            case FileKind::Missing:
                throw refuse(std::strerror(ENOENT));
            case FileKind::Pipe:
                throw refuse("it is a pipe, not a file");
            case FileKind::Folder:
            case FileKind::Device:
            case FileKind::Socket:
            case FileKind::Descriptor:
            case FileKind::Unreachable:
                throw refuse(notRecordable(named, path));
        }
    }
    throw refuse("the file keeps changing");
}

std::unique_ptr<RecordingFile> RecordingFile::toContinue(const std::string& path) {
    return std::unique_ptr<RecordingFile>(new RecordingFile(ToContinue{}, path));
}

RecordingFile::~RecordingFile() {
    // A replacement that never took its place leaves the old file as it was.
    removeTemporary();
}

RecordingUnwritable RecordingFile::refuse(const std::string& why) const {
    return RecordingUnwritable("cannot record to " + path_ + ": " + why);
}

void RecordingFile::removeTemporary() {
    if (!temporary_.empty()) {
        ::unlinkat(folder_.get(), temporary_.c_str(), 0);
        temporary_.clear();
    }
}

// The new file, under a name of its own beside the one it is to take, and
// locked before anyone could know its name.
void RecordingFile::newFileBeside(mode_t mode) {
    NewFile made = createBeside(folder_, mode);
    if (!made.fd.isOpen()) {
        throw refuse(reason());
    }
    fd_ = std::move(made.fd);
    temporary_ = made.name;
    regular_ = true;
    if (lockForRecording(fd_.get()) != LockTaken::Taken) {
        const std::string why = reason();
        removeTemporary();
        fd_.reset();
        throw refuse("cannot lock it: " + why);
    }
}

RecordingFile::Attempt RecordingFile::create(const NamedFile& named, bool replace,
                                             std::string_view header) {
    if (named.linked && !replace) {
        throw refuse("it is a link to a file that does not exist (--force creates it)");
    }
    folder_ = openFolder(named.folder);
    if (!folder_.isOpen()) {
        throw refuse(reason());
    }
    name_ = named.name;
    newFileBeside(0644);
    try {
        writeAll(fd_.get(), header, regular_);
    } catch (const RecordingUnwritable& problem) {
        removeTemporary();
        fd_.reset();
        throw refuse(problem.what());
    }
    // The whole, locked file takes the name only if nothing has it yet: a
    // game that took the name at the same moment is found when looked again.
    if (::linkat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str(), 0) == 0) {
        removeTemporary();
        created_ = true;
        return Attempt::Done;
    }
    const int error = errno;
    removeTemporary();
    fd_.reset();
    if (error == EEXIST) {
        return Attempt::LookAgain;
    }
    if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) {
        throw refuse(std::strerror(error));
    }
    // A file system without links: the file is made under its name and
    // locked at once.
    fd_ = Descriptor(::openat(folder_.get(), name_.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd_.isOpen()) {
        if (errno == EEXIST) {
            return Attempt::LookAgain;
        }
        throw refuse(reason());
    }
    created_ = true;
    try {
        if (lockForRecording(fd_.get()) != LockTaken::Taken) {
            throw RecordingUnwritable("cannot lock it: " + reason());
        }
        writeAll(fd_.get(), header, regular_);
    } catch (const RecordingUnwritable& problem) {
        discard();
        fd_.reset();
        throw refuse(problem.what());
    }
    return Attempt::Done;
}

// Locks the existing file opened as `file` and keeps it as old_ if the
// path still names it once locked; a game that replaced it in between has
// its own file there, locked, and is found when looked again.
RecordingFile::Attempt RecordingFile::lockExisting(const NamedFile& named, Descriptor file) {
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !sameFile(opened, named.info)) {
        return Attempt::LookAgain;
    }
    switch (lockForRecording(file.get())) {
        case LockTaken::Taken:
            break;
        case LockTaken::HeldElsewhere:
            throw refuse("another game is recording to it");
        case LockTaken::Failed:
            throw refuse("cannot lock it: " + reason());
    }
    struct stat there {};
    const NamedFile now = findNamedFile(path_);
    if (::fstatat(folder_.get(), name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(there, opened) || now.kind != FileKind::Regular || !sameFile(now.info, opened)) {
        return Attempt::LookAgain;
    }
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    old_ = std::move(file);
    return Attempt::Done;
}

RecordingFile::Attempt RecordingFile::takeExisting(const NamedFile& named, bool forReading) {
    folder_ = openFolder(named.folder);
    if (!folder_.isOpen()) {
        throw refuse(reason());
    }
    name_ = named.name;
    Descriptor file = openExisting(folder_, name_, forReading);
    if (!file.isOpen()) {
        if (changedMeanwhile(errno)) {
            return Attempt::LookAgain;
        }
        throw refuse(reason());
    }
    return lockExisting(named, std::move(file));
}

RecordingFile::Attempt RecordingFile::replaceFile(const NamedFile& named, bool replace,
                                                  std::string_view header) {
    // Another game's file is refused as such, forced or not.
    if (takeExisting(named, false) == Attempt::LookAgain) {
        return Attempt::LookAgain;
    }
    if (!replace) {
        old_.reset();
        throw refuse("the file exists (--force replaces it)");
    }
    // The new recording is written under a temporary name; it takes the
    // old one's place in one step once the game starts (takePlace).
    newFileBeside(0600);
    try {
        struct stat old {};
        if (::fstat(old_.get(), &old) != 0 || ::fchmod(fd_.get(), old.st_mode & 07777) != 0) {
            throw RecordingUnwritable(reason());
        }
        writeAll(fd_.get(), header, regular_);
    } catch (const RecordingUnwritable& problem) {
        removeTemporary();
        fd_.reset();
        old_.reset();
        throw refuse(problem.what());
    }
    stage_ = Stage::Replacing;
    return Attempt::Done;
}

// A named pipe is written as it is: the program reading it gets the lines
// as they come. One that nobody reads is refused rather than waited for.
RecordingFile::Attempt RecordingFile::writePipe(const NamedFile& named, std::string_view header) {
    fd_ = Descriptor(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd_.isOpen()) {
        if (errno == ENXIO) {
            throw refuse("nothing is reading the pipe");
        }
        if (changedMeanwhile(errno)) {
            return Attempt::LookAgain;
        }
        throw refuse(reason());
    }
    struct stat opened {};
    if (::fstat(fd_.get(), &opened) != 0 || !sameFile(opened, named.info)) {
        fd_.reset();
        return Attempt::LookAgain;
    }
    // Two games' lines in one pipe would make neither recording.
    switch (lockForRecording(fd_.get())) {
        case LockTaken::Taken:
            break;
        case LockTaken::HeldElsewhere:
            fd_.reset();
            throw refuse("another game is recording to it");
        case LockTaken::Failed: {
            const std::string why = reason();
            fd_.reset();
            throw refuse("cannot lock it: " + why);
        }
    }
    ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) & ~O_NONBLOCK);
    regular_ = false;
    try {
        writeAll(fd_.get(), header, regular_);
    } catch (const RecordingUnwritable& problem) {
        fd_.reset();
        throw refuse(problem.what());
    }
    return Attempt::Done;
}

RecordingFile::Attempt RecordingFile::takeToContinue(const NamedFile& named) {
    if (takeExisting(named, true) == Attempt::LookAgain) {
        return Attempt::LookAgain;
    }
    newFileBeside(0600);
    struct stat old {};
    if (::fstat(old_.get(), &old) != 0 || ::fchmod(fd_.get(), old.st_mode & 07777) != 0) {
        const std::string why = reason();
        removeTemporary();
        fd_.reset();
        old_.reset();
        throw refuse(why);
    }
    stage_ = Stage::Continuing;
    return Attempt::Done;
}

void RecordingFile::continueWith(std::string_view header, std::uint64_t keepFrom,
                                 std::uint64_t keepTo, std::string_view breakLine) {
    if (stage_ != Stage::Continuing) {
        throw std::logic_error("continueWith: no recording is being continued");
    }
    try {
        struct stat old {};
        if (::fstat(old_.get(), &old) != 0) {
            throw RecordingUnwritable(reason());
        }
        if (keepFrom > keepTo || keepTo > static_cast<std::uint64_t>(old.st_size)) {
            throw RecordingUnwritable("the recording changed while it was read");
        }
        writeAll(fd_.get(), header, regular_);
        std::vector<char> chunk(std::size_t{1} << 16U);
        for (std::uint64_t at = keepFrom; at < keepTo;) {
            const auto wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), keepTo - at));
            const ssize_t n = ::pread(old_.get(), chunk.data(), wanted, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                throw RecordingUnwritable(reason());
            }
            if (n == 0) {
                throw RecordingUnwritable("the recording changed while it was read");
            }
            writeAll(fd_.get(), std::string_view(chunk.data(), static_cast<std::size_t>(n)),
                     regular_);
            at += static_cast<std::uint64_t>(n);
        }
        writeAll(fd_.get(), breakLine, regular_);
        // On the disk before it takes the old file's place, so that a power
        // cut leaves one or the other whole.
        if (::fsync(fd_.get()) != 0 ||
            ::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
            throw RecordingUnwritable(reason());
        }
    } catch (const RecordingUnwritable& problem) {
        removeTemporary();
        fd_.reset();
        old_.reset();
        stage_ = Stage::Failed;
        throw refuse(problem.what());
    }
    temporary_.clear();
    old_.reset();
    stage_ = Stage::Writing;
    syncFolder(folder_);
}

namespace {

// The regular file at path, open (not open when there is none).
Descriptor namedRegularFile(const std::string& path) {
    const NamedFile named = findNamedFile(path);
    if (named.kind != FileKind::Regular) {
        return {};
    }
    const Descriptor folder = openFolder(named.folder);
    Descriptor file = openExisting(folder, named.name, false);
    struct stat opened {};
    if (file.isOpen() && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode)) {
        return file;
    }
    return {};
}

}  // namespace

bool RecordingFile::isBeingRecorded(const std::string& path) {
    const Descriptor file = namedRegularFile(path);
    return file.isOpen() && recordingLockHeld(file.get());
}

bool RecordingFile::isBeingContinued(const std::string& path) {
    const Descriptor file = namedRegularFile(path);
    return file.isOpen() && markedContinuing(file.get());
}

void RecordingFile::takePlace() {
    switch (stage_) {
        case Stage::Replacing:
            break;
        case Stage::Writing:
        case Stage::Continuing:
        case Stage::Failed:
            return;
    }
    // On the disk before it takes the old file's place, so that a power cut
    // leaves one or the other whole.
    if (::fsync(fd_.get()) != 0 ||
        ::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
        throw refuse(reason());
    }
    temporary_.clear();
    old_.reset();
    created_ = true;
    stage_ = Stage::Writing;
    syncFolder(folder_);
}

void RecordingFile::writeLine(std::string_view line) {
    switch (stage_) {
        case Stage::Writing:
        case Stage::Replacing:
            break;
        case Stage::Continuing:
            throw std::logic_error("writeLine before continueWith");
        case Stage::Failed:
            throw RecordingUnwritable("cannot write the recording " + path_ +
                                      ": it could not be continued");
    }
    try {
        writeAll(fd_.get(), line, regular_);
    } catch (const RecordingUnwritable& problem) {
        throw RecordingUnwritable("cannot write the recording " + path_ + ": " + problem.what());
    }
}

void RecordingFile::discard() {
    removeTemporary();
    if (created_) {
        // Only while the name is still this recording's file.
        struct stat mine {};
        struct stat there {};
        if (::fstat(fd_.get(), &mine) == 0 &&
            ::fstatat(folder_.get(), name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(mine, there)) {
            ::unlinkat(folder_.get(), name_.c_str(), 0);
        }
        created_ = false;
    }
}

}  // namespace wyrm
