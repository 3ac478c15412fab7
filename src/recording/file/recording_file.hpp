#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "recording/file/descriptor.hpp"
#include "recording/recording_format.hpp"
#include "recording/recording_sink.hpp"

namespace wyrm {

struct NamedFile;

// A recording being written to a file. Every line goes to the kernel at once
// (no buffer of our own), so a crash or a signal loses nothing recorded.
//
// A path is followed through its links to the file it names, which is the
// one written, replaced or continued; the links stay. That file must be a
// regular file (new or existing) or a named pipe that a program is reading;
// a folder, a device, a terminal, a socket or an open descriptor of the
// system's (/proc/self/fd/2, /dev/stderr) is refused.
//
// One game records a file at a time: a game holds the file's lock (flock,
// dropped by the system when the game dies) from the moment it takes the
// file until it ends, and any other game is refused it. A new file or a
// replacement is locked before it takes its name, and a file is locked
// before it is checked to be the one its path still names, so no second
// game finds a moment to slip in.
//
// Every way in throws RecordingUnwritable with one line, "cannot record to
// PATH: why", before the terminal is touched.
class RecordingFile : public RecordingSink {
  public:
    // Creates the file and writes the header. An existing file is refused
    // unless `replace` is given; a regular file is then replaced by a new
    // one written under a temporary name, which takes its place in one step
    // when the game starts (takePlace), so the old file is never left half
    // old and half new, nor lost for a game that never started. A named
    // pipe is written as it is, with or without `replace` (there is nothing
    // in it to lose), when a program is reading it.
    RecordingFile(const std::string& path, bool replace, std::string_view header);
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Takes the existing recording at path to continue it: the regular file
    // it names, locked as a recording is, with a new file beside it (so a
    // folder that cannot take one is refused now, not after the old game
    // has been read). Read the old file through oldFile(), then continueWith.
    [[nodiscard]] static std::unique_ptr<RecordingFile> toContinue(const std::string& path);

    // The file being continued, open for reading only and at offset 0, for
    // as long as it is locked: until continueWith replaces it, or the
    // recording is destroyed. Reading moves its offset (pread does not).
    // -1 for a recording that is not being continued.
    [[nodiscard]] int oldFile() const { return old_.get(); }

    // Writes the continued recording: the header, the old file's bytes
    // [keepFrom, keepTo), then breakLine, to the new file beside it, which
    // keeps the old file's mode, reaches the disk, and then takes the old
    // file's place in one step (the file the path names, not a link to it).
    // From then on writeLine appends to it. A failure (a full disk) leaves
    // the old file whole and nothing beside it, and throws
    // RecordingUnwritable; the recording can then only be destroyed.
    void continueWith(std::string_view header, std::uint64_t keepFrom, std::uint64_t keepTo,
                      std::string_view breakLine);

    // Whether a running game is recording the file at path (its lock is
    // held), for watching a game as it is played. Only a regular file can
    // be; the holder is not disturbed, and a pipe is never opened.
    [[nodiscard]] static bool isBeingRecorded(const std::string& path);
    // Whether a game has taken the file at path to continue it and is still
    // catching up, before its player takes over (markContinuing): its new
    // recording is about to take the file's place.
    [[nodiscard]] static bool isBeingContinued(const std::string& path);

    void writeLine(std::string_view line) override;
    // The game has started: a replacement takes the old file's place.
    // Throws RecordingUnwritable.
    void takePlace();
    // Removes the file again (the game never started); only a file this
    // recording created. A file it was to replace or continue stays as it was.
    void discard();

  private:
    // What happens to the old file, if any.
    enum class Stage {
        Writing,     // the file is the recording's own, or a pipe
        Replacing,   // the new file takes the old one's place at takePlace
        Continuing,  // the new file takes the old one's place at continueWith
        Failed,      // continueWith failed; only destruction is left
    };
    struct ToContinue {};
    RecordingFile(ToContinue, const std::string& path);

    enum class Attempt { Done, LookAgain };
    [[nodiscard]] Attempt create(const NamedFile& named, bool replace, std::string_view header);
    [[nodiscard]] Attempt replaceFile(const NamedFile& named, bool replace,
                                      std::string_view header);
    [[nodiscard]] Attempt writePipe(const NamedFile& named, std::string_view header);
    [[nodiscard]] Attempt takeToContinue(const NamedFile& named);
    [[nodiscard]] Attempt lockExisting(const NamedFile& named, Descriptor file);
    // Opens the existing file the path names in its folder and locks it.
    [[nodiscard]] Attempt takeExisting(const NamedFile& named, bool forReading);
    void newFileBeside(mode_t mode);
    [[nodiscard]] RecordingUnwritable refuse(const std::string& why) const;
    void removeTemporary();

    std::string path_;
    Descriptor folder_;      // the folder of the file the path names
    std::string name_;       // that file's name in it
    std::string temporary_;  // the new file's name until it takes its place
    Descriptor fd_;          // where the lines go
    Descriptor old_;         // the file replaced or continued, locked until then
    Stage stage_ = Stage::Writing;
    bool regular_ = false;  // a file that can be cut back, not a pipe
    bool created_ = false;  // the file is this recording's own
};

}  // namespace wyrm
