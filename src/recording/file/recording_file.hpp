#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "recording/recording_format.hpp"
#include "recording/recording_sink.hpp"

namespace wyrm {

// A recording being written to a file. Every line goes to the kernel at once
// (no buffer of our own), so a crash or a signal loses nothing recorded.
class RecordingFile : public RecordingSink {
  public:
    // Creates the file and writes the header. An existing file is refused
    // unless `replace` is given; a regular file is then replaced by a new
    // one written under a temporary name, which takes its place in one step
    // when the game starts (takePlace), so the old file is never left half
    // old and half new, nor lost for a game that never started. Throws
    // RecordingUnwritable.
    RecordingFile(const std::string& path, bool replace, std::string_view header);
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    void writeLine(std::string_view line) override;
    // The game has started: a replacement takes the old file's place.
    // Throws RecordingUnwritable.
    void takePlace();
    // Removes the file again (the game never started); only a file this
    // recording created. A file it was to replace stays as it was.
    void discard();

  private:
    std::string path_;
    std::string temporary_;  // the replacement's name until it takes its place
    int fd_ = -1;
    bool regular_ = false;  // a file that can be cut back, not a pipe or device
    bool created_ = false;
};

// Reads and parses the recording at path; throws BadRecording (unreadable,
// too large, or not sound) with a one-line message.
[[nodiscard]] Recording readRecordingFile(const std::string& path);

}  // namespace wyrm
