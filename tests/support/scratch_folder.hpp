#pragma once

#include <filesystem>
#include <string>

namespace wyrm::testing {

// A new, empty folder of the test's own in the system's temporary folder,
// removed with everything in it when the test is done, however it ends.
class ScratchFolder {
  public:
    // The folder's name starts "wyrmdelve-" and the purpose, so one that a
    // crashed run leaves behind says whose it was.
    explicit ScratchFolder(const std::string& purpose);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace wyrm::testing
