/*
 * Creates new files under temporary names in a folder held open, and clears away those that were
 * left behind. createBeside and newFileName must agree on the name's form, a fixed prefix and
 * eight lowercase hex digits, or leftovers would no longer be recognised. Clearing lists the
 * matching names first, then examines each file through its own descriptor before unlinking it.
 */
#include "recording/file/folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>
#include <vector>

#include "recording/file/file_lock.hpp"
#include "recording/file/named_file.hpp"

namespace wyrm {

namespace {

constexpr int kNameTries = 100;
constexpr std::string_view kNewFilePrefix = ".wyrmdelve-";
constexpr std::size_t kNewFileDigits = 8;
// A new file unchanged for this long, and unlocked, is no live game's.
constexpr std::time_t kLeftoverAge = 60;

#if defined(O_PATH)
constexpr int kFolderAccess = O_PATH;  // names the folder without reading it
#elif defined(O_SEARCH)
constexpr int kFolderAccess = O_SEARCH;
#else
constexpr int kFolderAccess = O_RDONLY;
#endif

}  // namespace

Descriptor openFolder(const std::string& path) {
    return Descriptor(::open(path.c_str(), kFolderAccess | O_DIRECTORY | O_CLOEXEC));
}

NewFile createBeside(const Descriptor& folder, mode_t mode) {
    std::random_device dice;
    // O_EXCL makes a name already in use fail with EEXIST, and only that failure is worth another
    // random name.
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        char name[32];
        // Pads to eight digits, so 0x2a gives ".wyrmdelve-0000002a".
        std::snprintf(name, sizeof name, ".wyrmdelve-%08x", dice());
        const int fd = ::openat(folder.get(), name,
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            return {Descriptor(fd), name};
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

namespace {

bool newFileName(std::string_view name) {
    // The start is clamped because substr throws when it lies past the end, as it would for ".".
    const std::string_view digits = name.substr(std::min(name.size(), kNewFilePrefix.size()));
    return name.starts_with(kNewFilePrefix) && digits.size() == kNewFileDigits &&
           std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void removeIfLeftOver(const Descriptor& folder, const std::string& name) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has this name, and O_NOFOLLOW refuses
    // a link.
    const Descriptor file(::openat(folder.get(), name.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    struct stat there {};
    // A file last changed at second 1000 is left alone until 1060, which covers the gap between a
    // file's creation and its lock.
    if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != ::geteuid() || opened.st_mtime > std::time(nullptr) - kLeftoverAge ||
        recordingLockHeld(file.get())) {
        return;
    }
    // The name may have come to hold another file since the open, so it is compared again before
    // the unlink.
    if (::fstatat(folder.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(opened, there)) {
        ::unlinkat(folder.get(), name.c_str(), 0);
    }
}

}  // namespace

void clearLeftovers(const Descriptor& folder) {
    const int listing = ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        if (newFileName(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(entries);
    for (const std::string& name : names) {
        removeIfLeftOver(folder, name);
    }
}

void clearLeftovers(const std::string& folderPath) {
    clearLeftovers(openFolder(folderPath));
}

void syncFolder(const Descriptor& folder) {
    // Opened again for reading, since fsync does not work on an O_PATH descriptor.
    const Descriptor readable(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.isOpen()) {
        ::fsync(readable.get());
    }
}

}  // namespace wyrm
