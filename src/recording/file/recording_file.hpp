#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "recording/file/descriptor.hpp"
#include "recording/file/whole_write.hpp"
#include "recording/recording_format.hpp"
#include "recording/recording_sink.hpp"

namespace wyrm {

struct NamedFile;

// A recording being written to a file. Every line goes to the kernel at once
// (no buffer of our own), so a crash or a signal loses nothing recorded.
//
// The path's links are followed to the file they name, which is the one
// written, replaced or continued: a regular file, or a named pipe that a
// program is reading; anything else (a folder, a device, a terminal, a
// socket, /dev/stderr) is refused. One game records a file at a time: it
// holds the file's lock (flock, dropped by the system when the game dies),
// and takes it before it looks whether the path still names that file, so
// that no second game slips in between. Every way in throws
// RecordingUnwritable, "cannot record to PATH: why", before the terminal
// is touched.
class RecordingFile : public RecordingSink {
  public:
    // Creates the file and writes the header. An existing file is refused
    // unless `replace` is given; it is then replaced in one step when the
    // game starts (takePlace), so it is never left half old and half new,
    // nor lost for a game that never started. A pipe is written as it is.
    RecordingFile(const std::string& path, bool replace, std::string_view header,
                  EndingAsked endingAsked);
    ~RecordingFile() override;
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // Takes the existing recording at path, locked, to continue it (a folder
    // that cannot take the new file beside it is refused now). Read the old
    // file through oldFile(), then continueWith.
    [[nodiscard]] static std::unique_ptr<RecordingFile> toContinue(const std::string& path,
                                                                   EndingAsked endingAsked);

    // The file being continued, open for reading only and at offset 0, until
    // continueWith replaces it; -1 for a recording that is not continued.
    [[nodiscard]] int oldFile() const { return old_.get(); }

    // Writes the header, the old file's bytes [keepFrom, keepTo) and the
    // break line to a new file with the old one's mode, which then takes the
    // old file's place in one step; writeLine appends to it. A failure (a
    // full disk) leaves the old file whole and nothing beside it, and throws
    // RecordingUnwritable; the recording can then only be destroyed.
    void continueWith(std::string_view header, std::uint64_t keepFrom, std::uint64_t keepTo,
                      std::string_view breakLine);

    // Whether a running game is recording the file at path (its lock is
    // held), for watching a game as it is played. The holder is not
    // disturbed, and a pipe is never opened.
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
    RecordingFile(ToContinue, const std::string& path, EndingAsked endingAsked);

    // What the path is taken for.
    struct Purpose {
        bool toContinue = false;
        bool replace = false;
        std::string_view header;
    };
    enum class Attempt { Done, LookAgain };
    // Looks at what the path names until it is taken, or refused.
    void take(const Purpose& purpose);
    [[nodiscard]] Attempt takeNamed(const NamedFile& named, const Purpose& purpose);
    [[nodiscard]] Attempt create(const NamedFile& named, bool replace, std::string_view header);
    [[nodiscard]] Attempt replaceFile(const NamedFile& named, bool replace,
                                      std::string_view header);
    [[nodiscard]] Attempt writePipe(const NamedFile& named, std::string_view header);
    [[nodiscard]] Attempt takeToContinue(const NamedFile& named);
    // Opens the existing file the path names in its folder and locks it.
    [[nodiscard]] Attempt takeExisting(const NamedFile& named, bool forReading);
    [[nodiscard]] Attempt lockExisting(const NamedFile& named, Descriptor file);

    void openFolderOf(const NamedFile& named);
    void lock(const Descriptor& file) const;
    void newFileBeside(mode_t mode);
    void newFileForOld();
    void copyOld(std::uint64_t from, std::uint64_t to);
    void takeOldPlace();
    void write(std::string_view bytes);
    // Writes, or throws the refusal that names the file.
    void writeRefusing(std::string_view bytes);
    [[nodiscard]] RecordingUnwritable refuse(const std::string& why) const;
    void removeTemporary();

    std::string path_;
    EndingAsked endingAsked_;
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
