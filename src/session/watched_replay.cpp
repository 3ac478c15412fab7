// A recording played back on the terminal at its pace (--replay).
#include "recording/replay_terminal.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

class WatchedReplay : public SessionMode {
  public:
    explicit WatchedReplay(const std::string& path) : path_(path), recording_(openRecording(path)) {
        // A faulty line is refused before the terminal is touched.
        checkThrough(recording_, path_);
    }

    SessionEnd play(Terminal& terminal) override {
        RecordingReader& reader = *recording_.reader;
        Dice dice(DiceSeed{reader.seed()});
        ReplayTerminal replay(reader, {.atEnd = ReplayEnd::Linger, .watcher = &terminal});
        try {
            return endOf(playGame(replay, dice));
        } catch (const ReplayDiverged& divergence) {
            return SessionEnd::failed(path_ + ": the replay diverged: " + divergence.what() +
                                      versionsNote(reader));
        } catch (const BadRecording& problem) {
            return SessionEnd::failed(faultIn(path_, problem));
        }
    }

  private:
    std::string path_;
    OpenRecording recording_;
};

}  // namespace

std::unique_ptr<SessionMode> watchedReplay(const std::string& path) {
    return std::make_unique<WatchedReplay>(path);
}

}  // namespace wyrm
