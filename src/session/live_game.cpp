// A game played on the terminal, recorded to a file when the options say.
#include "platform/ending_notice.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/recording_terminal.hpp"
#include "session/kept_row.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"
#include "version.hpp"

namespace wyrm {

namespace {

class LiveGame : public SessionMode {
  public:
    LiveGame(const PlayOptions& options, std::shared_ptr<KeptRow> kept)
        : seed_(options.seed), program_(options.program), kept_(std::move(kept)) {
        if (!options.recordTo) {
            return;
        }
        // A recording always names its seed, so that every recording replays.
        if (!seed_) {
            seed_ = freshSeed();
        }
        path_ = *options.recordTo;
        if (kept_) {
            kept_->takeLease();
        }
        try {
            file_ = std::make_unique<RecordingFile>(path_, options.force,
                                                    recordingHeader(kVersion, *seed_), endingAsked);
        } catch (const RecordingUnwritable& problem) {
            throw SessionProblem(problem.what());
        }
    }

    SessionEnd play(Terminal& terminal) override {
        const auto dice =
            seed_ ? std::make_unique<Dice>(DiceSeed{*seed_}) : std::make_unique<Dice>();
        if (!file_) {
            return endOf(playGame(terminal, *dice));
        }
        try {
            file_->takePlace();
            if (kept_) {
                kept_->started();
            }
            RecordingTerminal recorder(terminal, kept_ ? kept_->within(*file_) : *file_);
            GameOutcome outcome = playGame(recorder, *dice);
            recorder.finish(outcome.finalScreen);
            outcome.keys = recorder.keysWritten();
            if (kept_) {
                kept_->left(outcome);
            }
            SessionEnd end = endOf(outcome);
            end.notice = howToGoOn(outcome, program_, path_);
            return end;
        } catch (const RecordingUnwritable& problem) {
            if (kept_) {
                kept_->cut();
            }
            return SessionEnd::failed(problem.what());
        }
    }

    void abandon() override {
        if (file_) {
            file_->discard();
        }
    }

  private:
    std::optional<std::uint64_t> seed_;
    std::string program_;
    std::string path_;
    std::unique_ptr<RecordingFile> file_;
    std::shared_ptr<KeptRow> kept_;
};

}  // namespace

std::unique_ptr<SessionMode> liveGame(const PlayOptions& options, std::shared_ptr<KeptRow> kept) {
    return std::make_unique<LiveGame>(options, std::move(kept));
}

}  // namespace wyrm
