/*
 * Opens a recording's folder and then works through that descriptor, creating files under random
 * names and flushing the folder itself to disk.
 */
#include "recording/file/folder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace wyrm {

namespace {

constexpr int kNameTries = 100;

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
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".wyrmdelve-%08x", dice());
        // O_EXCL fails with EEXIST when the name is taken, even by a dangling link; only that
        // error is worth another name.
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

void syncFolder(const Descriptor& folder) {
    // A folder held with O_PATH cannot be given to fsync, so it is opened again for reading,
    // through itself.
    const Descriptor readable(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.isOpen()) {
        ::fsync(readable.get());
    }
}

}  // namespace wyrm
