#pragma once

#include <sys/stat.h>

#include <string>

namespace wyrm {

// What a path names once its symbolic links are followed, as the shell's
// redirection and cp follow them: the file at the end of the links, which
// is the one a recording writes, replaces or continues (never the link).
enum class FileKind {
    Missing,  // nothing there yet (a link may name it)
    Regular,  // a file
    Pipe,     // a named pipe: another program reads what is written
    Folder,
    Device,  // a terminal, /dev/null, a disk...
    Socket,
    Descriptor,   // a link of the system's to an open file (/proc/self/fd/2, /dev/stderr)
    Unreachable,  // the path cannot be followed (error says why)
};

struct NamedFile {
    FileKind kind = FileKind::Missing;
    std::string folder;   // the folder that holds the file ("." for a bare name)
    std::string name;     // its name in that folder
    bool linked = false;  // reached through at least one link
    struct stat info {};  // when it exists
    int error = 0;        // errno, for Unreachable
};

[[nodiscard]] NamedFile findNamedFile(const std::string& path);

// The same file (device and inode) in both.
[[nodiscard]] bool sameFile(const struct stat& a, const struct stat& b);

}  // namespace wyrm
