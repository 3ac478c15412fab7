// A game put down, caught up from its recording and played on (--resume),
// as play/resumed_play.hpp tells: here the recording is a file, continued in
// one step (as --force replaces a file) when the player takes over.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "platform/ending_notice.hpp"
#include "play/resumed_play.hpp"
#include "recording/file/file_lock.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/replay_terminal.hpp"
#include "session/kept_row.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

// The file's own complaint, as a complaint about resuming it.
SessionProblem cannotResume(const std::string& path, const RecordingUnwritable& problem) {
    // Only the opening words change: "cannot record to a.rec: why" becomes "cannot resume a.rec:
    // why". A message that begins otherwise is passed on as it is.
    std::string message = problem.what();
    const std::string recordPrefix = "cannot record to " + path;
    if (message.starts_with(recordPrefix)) {
        message.replace(0, recordPrefix.size(), "cannot resume " + path);
    }
    return SessionProblem(message);
}

// How many bytes of the file are whole lines: up to its last line feed.
std::uint64_t wholeLinesOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    std::array<char, 4096> chunk{};
    auto end = static_cast<std::uint64_t>(info.st_size);
    while (end > 0) {
        const std::uint64_t start = end - std::min<std::uint64_t>(end, chunk.size());
        const ssize_t n = ::pread(fd, chunk.data(), static_cast<std::size_t>(end - start),
                                  static_cast<off_t>(start));
        if (n != static_cast<ssize_t>(end - start)) {
            // Unreadable here: the reader meets it and says so.
            return static_cast<std::uint64_t>(info.st_size);
        }
        for (auto at = static_cast<std::size_t>(n); at > 0; --at) {
            if (chunk[at - 1] == '\n') {
                return start + at;
            }
        }
        end = start;
    }
    return 0;
}

// The file's whole lines. A copy of a recording taken while its game was
// writing a line (a backup, a copy to another machine) ends in part of one:
// that part never was a whole key, so the game goes on without it.
class WholeLines : public ByteSource {
  public:
    WholeLines(FileSource& file, std::uint64_t length) : file_(file), length_(length) {}

    std::size_t readSome(char* into, std::size_t room) override {
        const std::uint64_t left = length_ - read_;
        const std::size_t n =
            file_.readSome(into, static_cast<std::size_t>(std::min<std::uint64_t>(room, left)));
        read_ += n;
        return n;
    }
    void rewind() {
        file_.rewind();
        read_ = 0;
    }

  private:
    FileSource& file_;
    std::uint64_t length_;
    std::uint64_t read_ = 0;
};

class ResumedGame : public SessionMode {
  public:
    ResumedGame(const std::string& path, std::shared_ptr<KeptRow> kept, const std::string& program)
        : path_(path), program_(program), kept_(std::move(kept)) {
        if (kept_) {
            kept_->takeLease();
        }
        try {
            file_ = RecordingFile::toContinue(path, endingAsked);
        } catch (const RecordingUnwritable& problem) {
            throw cannotResume(path, problem);
        }
        // Nobody is offered the game to watch until the player plays it.
        markContinuing(file_->oldFile());
        try {
            source_ = std::make_unique<FileSource>(path, file_->oldFile());
            struct stat info {};
            ::fstat(file_->oldFile(), &info);
            const std::uint64_t whole = wholeLinesOf(file_->oldFile());
            const auto size = static_cast<std::uint64_t>(info.st_size);
            if (S_ISREG(info.st_mode) && whole < size) {
                note_ = path_ + ": its last line was cut short (" + std::to_string(size - whole) +
                        " bytes with no line end, as by a copy taken mid-line) and was dropped: "
                        "it never was a whole key";
            }
            lines_ = std::make_unique<WholeLines>(*source_, S_ISREG(info.st_mode) ? whole : size);
            RecordingReader reader(*lines_);
            ResumeCheck check = checkResumable(reader, path_);
            if (!check.point) {
                throw SessionProblem(check.refusal);
            }
            point_ = *check.point;
        } catch (const BadRecording& problem) {
            throw problemIn(path_, problem);
        }
    }

    SessionEnd play(Terminal& terminal) override {
        try {
            lines_->rewind();
            RecordingReader reader(*lines_);
            if (kept_) {
                kept_->started();
            }
            const auto carryOn = [&](const std::string& header,
                                     const std::string& resumed) -> RecordingSink& {
                unmarkContinuing(file_->oldFile());
                file_->continueWith(header, point_.headerEnd, point_.keepTo, resumed);
                return kept_ ? kept_->within(*file_) : *file_;
            };
            std::optional<GameOutcome> outcome;
            const auto failure = replayFailure(
                [&] { outcome = playResumed(reader, point_, terminal, carryOn); }, path_, reader);
            if (failure) {
                return SessionEnd::failed(*failure);
            }
            if (!outcome) {
                return SessionEnd::failed(path_ + ": the game ended before it was caught up");
            }
            if (kept_) {
                kept_->left(*outcome);
            }
            SessionEnd end = endOf(*outcome);
            end.notice = howToGoOn(*outcome, program_, path_);
            end.note = note_;
            return end;
        } catch (const RecordingUnwritable& problem) {
            if (kept_) {
                kept_->cut();
            }
            return SessionEnd::failed(cannotResume(path_, problem).what());
        } catch (const BadRecording& problem) {
            // Its header, read once already: only a file changed meanwhile.
            return SessionEnd::failed(faultIn(path_, problem));
        }
    }

  private:
    std::string path_;
    std::string program_;
    std::unique_ptr<RecordingFile> file_;
    std::unique_ptr<FileSource> source_;
    std::unique_ptr<WholeLines> lines_;
    ResumePoint point_;
    std::string note_;  // what was dropped from the file, if anything
    std::shared_ptr<KeptRow> kept_;
};

}  // namespace

std::unique_ptr<SessionMode> resumedGame(const std::string& path, std::shared_ptr<KeptRow> kept,
                                         const std::string& program) {
    return std::make_unique<ResumedGame>(path, std::move(kept), program);
}

}  // namespace wyrm
