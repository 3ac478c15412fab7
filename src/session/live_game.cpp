// A game played on the terminal, recorded to a file when the options say.
#include <sys/stat.h>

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

std::unique_ptr<SessionMode> newKeptGame(const std::shared_ptr<GameStore>& store,
                                         const std::string& player, PlayOptions options,
                                         std::optional<std::uint64_t> room,
                                         std::shared_ptr<KeptRow>& kept) {
    // Each name lost to another game is one that game made; so many games
    // begun at once are not played by one player.
    constexpr int kNames = 64;
    for (int name = 1;; ++name) {
        kept = std::make_shared<KeptRow>(store, store->newGame(player, secondsNow()));
        if (room) {
            kept->allowBytes(*room);
        }
        options.recordTo = kept->path();
        try {
            return liveGame(options, kept);
        } catch (const SessionProblem&) {
            // A recording that could not be made leaves no file of its own:
            // one there now is another game's.
            struct stat taken {};
            if (name == kNames || ::lstat(options.recordTo->c_str(), &taken) != 0) {
                throw;
            }
        }
    }
}

}  // namespace wyrm
