/*
 * Creates a uniquely named temporary folder and deletes it with its owner.
 */
#include "support/scratch_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace wyrm::testing {

ScratchFolder::ScratchFolder(const std::string& purpose) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("wyrmdelve-" + purpose + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, failed removal doesn't throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace wyrm::testing
