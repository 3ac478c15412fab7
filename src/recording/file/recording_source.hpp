#pragma once

#include <string>

#include "recording/file/descriptor.hpp"
#include "recording/recording_reader.hpp"

namespace wyrm {

// The bytes of a recording file (or a pipe, or a device), read as a stream.
// A pipe is read without blocking: until its writer closes it, the end of
// what it holds is only "nothing yet" (mayGrow), and a reader waits for more
// in awaitMore, where whatever else it listens to (the watcher's keys, the
// signals) wakes it too. A named pipe that no program writes yet is waited
// for in the same way.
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
    [[nodiscard]] bool mayGrow() const override { return !regular_ && !ended_; }
    void awaitMore(std::chrono::milliseconds limit, std::span<const int> wakeOn) override;
    // Starts again from the first byte; false for a pipe or a device, which
    // can be read only once.
    bool rewind();
    [[nodiscard]] bool rewindable() const { return regular_; }
    // The file open for reading (its offset moves as it is read).
    [[nodiscard]] int descriptor() const { return fd_.get(); }
    // Whether a read now finds bytes or the end: always for a file; for a
    // pipe, once its writer has written or gone.
    [[nodiscard]] bool readyNow() const;

  private:
    void check();
    // What a look at a pipe or a device finds now (poll's events).
    [[nodiscard]] short polled() const;
    // After a read that found nothing: whether that is the end (a device,
    // or a pipe whose writer has gone), not a pipe nobody writes to yet.
    [[nodiscard]] bool writerGone() const;

    std::string path_;
    Descriptor fd_;
    bool regular_ = false;
    bool pipe_ = false;
    bool ended_ = false;  // a pipe's writer has closed it
};

}  // namespace wyrm
