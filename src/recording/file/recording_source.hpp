#pragma once

#include <string>

#include "recording/file/descriptor.hpp"
#include "recording/recording_reader.hpp"

namespace wyrm {

// The bytes of a recording file (or a pipe, or a device), read as a stream.
class FileSource : public ByteSource {
  public:
    // Opens the file; throws BadRecording ("cannot read PATH: why") for one
    // that cannot be read, or a folder. A file of any size is taken: it is
    // read a little at a time, as the game wrote it.
    explicit FileSource(const std::string& path);
    // Reads a file already open (kept open while it is read: the caller
    // may hold its lock); the descriptor is duplicated.
    FileSource(const std::string& path, int fd);

    std::size_t readSome(char* into, std::size_t room) override;
    // Starts again from the first byte; false for a pipe or a device, which
    // can be read only once.
    bool rewind();
    [[nodiscard]] bool rewindable() const { return regular_; }

  private:
    void check();

    std::string path_;
    Descriptor fd_;
    bool regular_ = false;
};

}  // namespace wyrm
