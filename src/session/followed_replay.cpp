// A game watched as it is played (--replay FILE --follow): caught up at full
// speed, then each key as the player presses it, until the recording ends.
// A file no game is recording is watched as --replay watches it.
#include "recording/file/followed_file.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/replay_terminal.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

class FollowedReplay : public SessionMode {
  public:
    explicit FollowedReplay(const std::string& path) : path_(path) {
        try {
            source_ = std::make_unique<FollowedFile>(path);
            reader_ = std::make_unique<RecordingReader>(*source_);
        } catch (const BadRecording& problem) {
            throw problemIn(path_, problem);
        }
    }

    SessionEnd play(Terminal& terminal) override {
        Dice dice(DiceSeed{reader_->seed()});
        ReplayTerminal replay(*reader_,
                              {.atEnd = ReplayEnd::Linger, .watcher = &terminal, .follow = true});
        try {
            return endOf(playGame(replay, dice));
        } catch (const ReplayDiverged& divergence) {
            return SessionEnd::failed(path_ + ": the replay diverged: " + divergence.what() +
                                      versionsNote(*reader_));
        } catch (const BadRecording& problem) {
            return SessionEnd::failed(faultIn(path_, problem));
        }
    }

  private:
    std::string path_;
    std::unique_ptr<FollowedFile> source_;
    std::unique_ptr<RecordingReader> reader_;
};

}  // namespace

std::unique_ptr<SessionMode> followedReplay(const std::string& path) {
    if (!RecordingFile::isBeingRecorded(path)) {
        return watchedReplay(path);
    }
    return std::make_unique<FollowedReplay>(path);
}

}  // namespace wyrm
