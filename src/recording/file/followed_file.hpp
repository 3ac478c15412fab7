#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

#include "recording/file/descriptor.hpp"
#include "recording/file/recording_source.hpp"

namespace wyrm {

// Thrown by a followed file, once every byte of it has been read, when its
// name has come to hold another file: the game was resumed (which replaces
// its recording) or replaced, and goes on in the file the name holds now.
class RecordingMovedOn : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A recording file read while a game may still be writing it, for watching
// the game as it is played. While the game holds the file's lock, the end
// of its bytes is only "nothing yet": awaitMore sleeps on the file's
// changes (inotify), using no time of the processor, until the game writes
// or lets go of the file, or the file loses its name. Once the lock is gone
// the rest is read and the file ends as any other. The file is only ever
// read: the watcher takes no lock that a game could notice for longer than
// a look.
class FollowedFile : public ByteSource {
  public:
    // Opens the file; throws UnreadableRecording like FileSource.
    explicit FollowedFile(const std::string& path);

    std::size_t readSome(char* into, std::size_t room) override;
    [[nodiscard]] bool mayGrow() const override { return growing_ || bytes_.mayGrow(); }
    void awaitMore(std::chrono::milliseconds limit, std::span<const int> wakeOn) override;

  private:
    // The path names another file than the one opened (not none: a file
    // moved away is still its game's).
    [[nodiscard]] bool replaced() const;
    // Every byte of the file has been read (the source shares its offset).
    [[nodiscard]] bool allRead() const;

    // The file opened, for looking at its lock.
    [[nodiscard]] int file() const { return bytes_.descriptor(); }

    std::string path_;
    FileSource bytes_;
    Descriptor changes_;  // inotify, watching the file opened
    bool growing_ = false;
};

}  // namespace wyrm
