#include "recording/file/named_file.hpp"

#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <tuple>
#include <utility>
#include <vector>

namespace wyrm {

namespace {

// As many links in a row as the system itself follows before ELOOP.
constexpr int kLinksFollowed = 40;

// The links in /proc name a process's open files (and its folders): they
// are not files of the player's to write or replace, whatever they point at.
bool inSystemLinks(const std::string& folder) {
#ifdef __linux__
    struct statfs system {};
    return ::statfs(folder.c_str(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
#else
    // Elsewhere /dev/fd holds devices, which are refused as such.
    (void)folder;
    return false;
#endif
}

// The system will not follow a link that a stranger left in a folder that
// anyone may write to and only its owners may empty (/tmp): it could lead a
// game to replace one of the player's own files. Links are followed here by
// hand, so the same rule is kept here.
bool strangersLink(const NamedFile& link) {
    struct stat folder {};
    return ::stat(link.folder.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
           (folder.st_mode & S_IWOTH) != 0 && link.info.st_uid != folder.st_uid &&
           link.info.st_uid != ::geteuid();
}

std::pair<std::string, std::string> splitFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    if (slash == 0) {
        return {"/", path.substr(1)};
    }
    return {path.substr(0, slash), path.substr(slash + 1)};
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Pipe;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Folder;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Device;
}

NamedFile unreachable(NamedFile found, int error) {
    found.kind = FileKind::Unreachable;
    found.error = error;
    return found;
}

}  // namespace

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

NamedFile findNamedFile(const std::string& path) {
    std::string current = path;
    bool linked = false;
    for (int hop = 0; hop <= kLinksFollowed; ++hop) {
        NamedFile found;
        std::tie(found.folder, found.name) = splitFolder(current);
        found.linked = linked;
        if (found.name.empty()) {
            // A name that ends in a slash names a folder or nothing.
            if (::stat(current.c_str(), &found.info) != 0) {
                return unreachable(found, errno == ENOENT ? EISDIR : errno);
            }
            found.kind = kindOf(found.info.st_mode);
            return found;
        }
        if (::lstat(current.c_str(), &found.info) != 0) {
            if (errno == ENOENT) {
                return found;
            }
            return unreachable(found, errno);
        }
        if (!S_ISLNK(found.info.st_mode)) {
            found.kind = kindOf(found.info.st_mode);
            return found;
        }
        if (inSystemLinks(found.folder)) {
            found.kind = FileKind::Descriptor;
            return found;
        }
        if (strangersLink(found)) {
            return unreachable(found, EACCES);
        }
        std::vector<char> target(static_cast<std::size_t>(found.info.st_size) + 256U);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            return unreachable(found, errno);
        }
        if (static_cast<std::size_t>(length) == target.size()) {
            return unreachable(found, ENAMETOOLONG);  // the link grew as it was read
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative link is read from the folder that holds it; the system
        // follows that folder's own links (and "..") as it resolves the name.
        current = !next.empty() && next.front() == '/' ? next : found.folder + "/" + next;
        linked = true;
    }
    NamedFile looped;
    return unreachable(looped, ELOOP);
}

}  // namespace wyrm
