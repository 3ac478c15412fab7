#pragma once

#include <sys/types.h>

#include <string>

#include "recording/file/descriptor.hpp"

namespace wyrm {

// The folder of a recording, held open: the file and its replacement are
// named in it by their names alone, so a replacement's name is as short
// as it likes beside a name as long as the system allows, and both stay in
// one folder even if the folder is renamed meanwhile. Not open (errno
// says why) when it cannot be opened.
[[nodiscard]] Descriptor openFolder(const std::string& path);

// A new, empty file in the folder under a short name of its own (a dot
// first, so a game that dies before it takes its place leaves no clutter
// in a listing). Not open (errno says why) when it cannot be made.
struct NewFile {
    Descriptor fd;
    std::string name;
};
[[nodiscard]] NewFile createBeside(const Descriptor& folder, mode_t mode);

// Makes a rename in the folder last through a power cut; where it cannot,
// the rename stands all the same.
void syncFolder(const Descriptor& folder);

// Removes the new files that games which died before their file took its
// place (SIGKILL, a power cut) left in the folder: the player's own, that no
// game holds locked and that have not changed for a while (a game locks its
// new file the moment it makes it). Anything else is left as it is.
void clearLeftovers(const Descriptor& folder);
void clearLeftovers(const std::string& folderPath);

}  // namespace wyrm
