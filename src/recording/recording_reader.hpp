#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording/recording_format.hpp"

namespace wyrm {

// Thrown by a source that cannot be read at all; its message names the file.
class UnreadableRecording : public BadRecording {
  public:
    using BadRecording::BadRecording;
};

// Where the bytes of a recording come from: a file, a pipe, a text in memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Reads up to `room` bytes into `into`; 0 at the end. Throws
    // UnreadableRecording (one line) when the source cannot be read.
    virtual std::size_t readSome(char* into, std::size_t room) = 0;
    // A source that follows a file still being written: while this holds,
    // a 0 from readSome means "nothing yet", not the end.
    [[nodiscard]] virtual bool mayGrow() const { return false; }
    // Waits until more bytes may have come, at most `limit`, or until one
    // of `wakeOn` is readable (a source that may grow); any other returns at
    // once.
    virtual void awaitMore(std::chrono::milliseconds limit, std::span<const int> wakeOn) {
        (void)limit;
        (void)wakeOn;
    }
};

// A recording held as text.
class TextSource : public ByteSource {
  public:
    explicit TextSource(std::string_view text) : rest_(text) {}
    std::size_t readSome(char* into, std::size_t room) override;

  private:
    std::string_view rest_;
};

// Reads a recording line by line as it is played, checking every line, so
// that memory stays the same however long the recording is. Throws
// BadRecording naming the first faulty line, when it comes to it.
class RecordingReader {
  public:
    // How a header still to be written is waited for, a while at a time:
    // the source's own short wait when none is given.
    using HeaderWait = std::function<void()>;

    // Reads and checks the header. What the wait throws passes through.
    explicit RecordingReader(ByteSource& source, HeaderWait headerWait = {});

    [[nodiscard]] int format() const { return format_; }
    [[nodiscard]] const std::string& gameVersion() const { return gameVersion_; }
    [[nodiscard]] std::uint64_t seed() const { return seed_; }
    // Where the first line after the header begins, in bytes.
    [[nodiscard]] std::uint64_t headerEnd() const { return headerEnd_; }

    // The next event, or nothing once the events are over: then the end
    // line (if the recording has one) has been read and checked too.
    // From a source that may grow, nothing can also mean that the next
    // line has not been written yet: then waiting() holds, and next() may
    // be asked again, after awaitMore.
    [[nodiscard]] std::optional<RecordedEvent> next();
    [[nodiscard]] bool waiting() const { return waiting_; }
    // The source may still grow (a file a game is still recording), even
    // after the end of its events: awaitMore then waits on it.
    [[nodiscard]] bool mayGrow() const { return source_.mayGrow(); }
    void awaitMore(std::chrono::milliseconds limit, std::span<const int> wakeOn = {}) {
        source_.awaitMore(limit, wakeOn);
    }

    // After the events: the final screen's checksum, none for a recording
    // cut short, and where the end line begins (or the file ends).
    [[nodiscard]] const std::optional<std::uint32_t>& finalScreen() const { return finalScreen_; }
    [[nodiscard]] std::uint64_t endOffset() const { return endOffset_; }
    // The keys read so far.
    [[nodiscard]] std::size_t keysRead() const { return keysRead_; }

  private:
    // The next line without its line feed; nothing at the end of the source.
    std::optional<std::string_view> nextLine();
    // A line of the header, waited for if it is still being written.
    std::optional<std::string_view> headerLine();
    std::string_view headerValue(std::string_view name);
    [[noreturn]] void fail(const std::string& what) const;
    void awaitHeader();

    ByteSource& source_;
    HeaderWait awaitHeader_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;  // the unread bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;  // bytes of the lines read so far
    std::uint64_t lineStart_ = 0;
    bool sourceDone_ = false;
    bool waiting_ = false;  // the last line asked for has not come yet
    std::size_t lineNumber_ = 0;

    int format_ = 0;
    std::string gameVersion_;
    std::uint64_t seed_ = 0;
    std::uint64_t headerEnd_ = 0;
    std::optional<RecordedKind> previous_;  // the kind of the event before
    bool over_ = false;
    std::optional<std::uint32_t> finalScreen_;
    std::uint64_t endOffset_ = 0;
    std::size_t keysRead_ = 0;
};

}  // namespace wyrm
