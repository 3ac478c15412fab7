// A game put down, caught up from its recording and played on (--resume),
// as play/resumed_play.hpp tells: here the recording is a file, continued in
// one step (as --force replaces a file) when the player takes over.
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
    std::string message = problem.what();
    const std::string recordPrefix = "cannot record to " + path;
    if (message.starts_with(recordPrefix)) {
        message.replace(0, recordPrefix.size(), "cannot resume " + path);
    }
    return SessionProblem(message);
}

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
            RecordingReader reader(*source_);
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
            source_->rewind();
            RecordingReader reader(*source_);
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
    ResumePoint point_;
    std::shared_ptr<KeptRow> kept_;
};

}  // namespace

std::unique_ptr<SessionMode> resumedGame(const std::string& path, std::shared_ptr<KeptRow> kept,
                                         const std::string& program) {
    return std::make_unique<ResumedGame>(path, std::move(kept), program);
}

}  // namespace wyrm
