// A game played on the terminal, recorded to a file when the options say.
#include "platform/ending_notice.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/recording_terminal.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"
#include "version.hpp"

namespace wyrm {

namespace {

class LiveGame : public SessionMode {
  public:
    explicit LiveGame(const PlayOptions& options) : seed_(options.seed), program_(options.program) {
        if (!options.recordTo) {
            return;
        }
        // A recording always names its seed, so that every recording replays.
        if (!seed_) {
            seed_ = freshSeed();
        }
        path_ = *options.recordTo;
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
            RecordingTerminal recorder(terminal, *file_);
            const GameOutcome outcome = playGame(recorder, *dice);
            recorder.finish(outcome.finalScreen);
            SessionEnd end = endOf(outcome);
            end.notice = howToGoOn(outcome, program_, path_);
            return end;
        } catch (const RecordingUnwritable& problem) {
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
};

}  // namespace

std::unique_ptr<SessionMode> liveGame(const PlayOptions& options) {
    return std::make_unique<LiveGame>(options);
}

}  // namespace wyrm
