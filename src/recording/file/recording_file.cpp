#include "recording/file/recording_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "recording/file/file_lock.hpp"
#include "recording/file/folder.hpp"
#include "recording/file/held_signals.hpp"
#include "recording/file/named_file.hpp"

namespace wyrm {

namespace {

// How often a path that changed between a look and a lock (another game
// took or replaced the file at that moment) is looked at again.
constexpr int kLooks = 10;

std::string reason() {
    return std::strerror(errno);
}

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

void setBlocking(const Descriptor& file) {
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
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

RecordingFile::RecordingFile(const std::string& path, bool replace, std::string_view header,
                             EndingAsked endingAsked)
    : path_(path), endingAsked_(std::move(endingAsked)) {
    take({.toContinue = false, .replace = replace, .header = header});
}

RecordingFile::RecordingFile(ToContinue /*unused*/, const std::string& path,
                             EndingAsked endingAsked)
    : path_(path), endingAsked_(std::move(endingAsked)) {
    take({.toContinue = true, .replace = false, .header = {}});
}

std::unique_ptr<RecordingFile> RecordingFile::toContinue(const std::string& path,
                                                         EndingAsked endingAsked) {
    return std::unique_ptr<RecordingFile>(
        new RecordingFile(ToContinue{}, path, std::move(endingAsked)));
}

RecordingFile::~RecordingFile() {
    // A replacement that never took its place leaves the old file as it was.
    removeTemporary();
}

void RecordingFile::take(const Purpose& purpose) {
    try {
        for (int look = 0; look < kLooks; ++look) {
            if (takeNamed(findNamedFile(path_), purpose) == Attempt::Done) {
                return;
            }
        }
        throw refuse("the file keeps changing");
    } catch (...) {
        // What this recording made goes again; what it found stays.
        discard();
        throw;
    }
}

RecordingFile::Attempt RecordingFile::takeNamed(const NamedFile& named, const Purpose& purpose) {
    switch (named.kind) {
        case FileKind::Missing:
            if (purpose.toContinue) {
                throw refuse(std::strerror(ENOENT));
            }
            return create(named, purpose.replace, purpose.header);
        case FileKind::Regular:
            return purpose.toContinue ? takeToContinue(named)
                                      : replaceFile(named, purpose.replace, purpose.header);
        case FileKind::Pipe:
            if (purpose.toContinue) {
                throw refuse("it is a pipe, not a file");
            }
            return writePipe(named, purpose.header);
        case FileKind::Folder:
        case FileKind::Device:
        case FileKind::Socket:
        case FileKind::Descriptor:
        case FileKind::Unreachable:
            break;
    }
    throw refuse(notRecordable(named, path_));
}

RecordingUnwritable RecordingFile::refuse(const std::string& why) const {
    return RecordingUnwritable("cannot record to " + path_ + ": " + why);
}

void RecordingFile::write(std::string_view bytes) {
    writeWhole(fd_.get(), bytes, regular_, endingAsked_);
}

void RecordingFile::removeTemporary() {
    if (!temporary_.empty()) {
        ::unlinkat(folder_.get(), temporary_.c_str(), 0);
        temporary_.clear();
    }
}

void RecordingFile::openFolderOf(const NamedFile& named) {
    folder_ = openFolder(named.folder);
    if (!folder_.isOpen()) {
        throw refuse(reason());
    }
    name_ = named.name;
}

void RecordingFile::lock(const Descriptor& file) const {
    switch (lockForRecording(file.get())) {
        case LockTaken::Taken:
            return;
        case LockTaken::HeldElsewhere:
            throw refuse("another game is recording to it");
        case LockTaken::Failed:
            throw refuse("cannot lock it: " + reason());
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
        throw refuse("cannot lock it: " + reason());
    }
}

// A new file beside the old one, with the old one's mode.
void RecordingFile::newFileForOld() {
    newFileBeside(0600);
    struct stat old {};
    if (::fstat(old_.get(), &old) != 0 || ::fchmod(fd_.get(), old.st_mode & 07777) != 0) {
        throw refuse(reason());
    }
}

// The new file takes the old one's name in one step, once it is on the
// disk, so that a power cut leaves one or the other whole.
void RecordingFile::takeOldPlace() {
    if (::fsync(fd_.get()) != 0 ||
        ::renameat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str()) != 0) {
        throw refuse(reason());
    }
    temporary_.clear();
    old_.reset();
    stage_ = Stage::Writing;
    syncFolder(folder_);
}

RecordingFile::Attempt RecordingFile::create(const NamedFile& named, bool replace,
                                             std::string_view header) {
    if (named.linked && !replace) {
        throw refuse("it is a link to a file that does not exist (--force creates it)");
    }
    openFolderOf(named);
    {
        const EndingSignalsHeld held;
        newFileBeside(0644);
        writeRefusing(header);
        // The whole, locked file takes the name only if nothing has it yet:
        // a game that took the name at the same moment is found when looked
        // again.
        const bool linked =
            ::linkat(folder_.get(), temporary_.c_str(), folder_.get(), name_.c_str(), 0) == 0;
        const int error = errno;
        removeTemporary();
        if (linked) {
            created_ = true;
            return Attempt::Done;
        }
        fd_.reset();
        if (error == EEXIST) {
            return Attempt::LookAgain;
        }
        if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS && error != EMLINK) {
            throw refuse(std::strerror(error));
        }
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
    lock(fd_);
    writeRefusing(header);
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
    lock(file);
    struct stat there {};
    const NamedFile now = findNamedFile(path_);
    if (::fstatat(folder_.get(), name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(there, opened) || now.kind != FileKind::Regular || !sameFile(now.info, opened)) {
        return Attempt::LookAgain;
    }
    setBlocking(file);
    old_ = std::move(file);
    return Attempt::Done;
}

RecordingFile::Attempt RecordingFile::takeExisting(const NamedFile& named, bool forReading) {
    openFolderOf(named);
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
        throw refuse("the file exists (--force replaces it)");
    }
    // The new recording is written under a temporary name; it takes the
    // old one's place in one step once the game starts (takePlace).
    newFileForOld();
    writeRefusing(header);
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
    lock(fd_);
    setBlocking(fd_);
    regular_ = false;
    writeRefusing(header);
    return Attempt::Done;
}

RecordingFile::Attempt RecordingFile::takeToContinue(const NamedFile& named) {
    if (takeExisting(named, true) == Attempt::LookAgain) {
        return Attempt::LookAgain;
    }
    clearLeftovers(folder_);
    // The new file is made only once the old game has been read (which can
    // take a while, and be ended by a signal at any moment of it), but a
    // folder that cannot take one is known now.
    {
        const EndingSignalsHeld held;
        newFileBeside(0600);
        removeTemporary();
        fd_.reset();
    }
    stage_ = Stage::Continuing;
    return Attempt::Done;
}

void RecordingFile::writeRefusing(std::string_view bytes) {
    try {
        write(bytes);
    } catch (const RecordingUnwritable& problem) {
        throw refuse(problem.what());
    }
}

void RecordingFile::continueWith(std::string_view header, std::uint64_t keepFrom,
                                 std::uint64_t keepTo, std::string_view breakLine) {
    if (stage_ != Stage::Continuing) {
        throw std::logic_error("continueWith: no recording is being continued");
    }
    // A hang-up, a termination or Ctrl-C waits the moment the new file is
    // written, so that it leaves the old file or the new one, never both.
    const EndingSignalsHeld held;
    try {
        newFileForOld();
        struct stat old {};
        if (::fstat(old_.get(), &old) != 0) {
            throw refuse(reason());
        }
        if (keepFrom > keepTo || keepTo > static_cast<std::uint64_t>(old.st_size)) {
            throw refuse("the recording changed while it was read");
        }
        writeRefusing(header);
        copyOld(keepFrom, keepTo);
        writeRefusing(breakLine);
        takeOldPlace();
    } catch (const RecordingUnwritable&) {
        removeTemporary();
        fd_.reset();
        old_.reset();
        stage_ = Stage::Failed;
        throw;
    }
}

// The old file's bytes [from, to) to the new one.
void RecordingFile::copyOld(std::uint64_t from, std::uint64_t to) {
    std::vector<char> chunk(std::size_t{1} << 16U);
    for (std::uint64_t at = from; at < to;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), to - at));
        const ssize_t n = ::pread(old_.get(), chunk.data(), wanted, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw refuse(reason());
        }
        if (n == 0) {
            throw refuse("the recording changed while it was read");
        }
        writeRefusing(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        at += static_cast<std::uint64_t>(n);
    }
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
    takeOldPlace();
    created_ = true;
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
        write(line);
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
