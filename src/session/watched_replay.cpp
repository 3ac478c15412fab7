// A recording played back on the terminal at its pace (--replay).
#include <optional>

#include "recording/replay_terminal.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

class WatchedReplay : public SessionMode {
  public:
    explicit WatchedReplay(const std::string& path)
        : path_(path), recording_(openRecording(path, true)) {
        // A faulty line is refused before the terminal is touched.
        checkThrough(recording_, path_);
    }

    SessionEnd play(Terminal& terminal) override {
        if (!recording_.reader) {
            if (auto ended = awaitHeader(terminal)) {
                return *ended;
            }
        }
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
    // A pipe nobody has written to yet: its header is waited for with the
    // watcher heard, who may stop watching before anything is shown.
    std::optional<SessionEnd> awaitHeader(Terminal& terminal) {
        terminal.present(Frame{});
        FileSource& source = *recording_.source;
        SessionEnd end;
        try {
            recording_.reader = std::make_unique<RecordingReader>(
                source, [&] { ReplayTerminal::awaitBeginning(source, terminal); });
            return std::nullopt;
        } catch (const BadRecording& problem) {
            return SessionEnd::failed(faultIn(path_, problem));
        } catch (const Interrupted&) {
            end.status = 0;
        } catch (const EndRequested& request) {
            end.status = 128 + request.signal();
        } catch (const InputClosed&) {
            end.status = 1;
        }
        return end;
    }

    std::string path_;
    OpenRecording recording_;
};

}  // namespace

std::unique_ptr<SessionMode> watchedReplay(const std::string& path) {
    return std::make_unique<WatchedReplay>(path);
}

}  // namespace wyrm
