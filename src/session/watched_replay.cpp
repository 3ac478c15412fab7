// A recording played back on the terminal at its pace (--replay), or a game
// watched as it is played (--replay FILE --follow): caught up at full
// speed, then each key as the player presses it, until the recording ends.
// One session over two sources of bytes: a file no game is recording (or a
// pipe) is watched as --replay watches it.
#include <optional>

#include "recording/file/followed_file.hpp"
#include "recording/file/recording_file.hpp"
#include "recording/replay_terminal.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

// How often a name that keeps being replaced while it is opened is opened
// again before the watching gives up.
constexpr int kOpenings = 10;

class WatchedReplay : public SessionMode {
  public:
    WatchedReplay(const std::string& path, bool follow) : path_(path), follow_(follow) { open(); }

    SessionEnd play(Terminal& terminal) override {
        for (;;) {
            try {
                return playOnce(terminal);
            } catch (const RecordingMovedOn&) {
                // The game goes on in the file its name holds now (a resume
                // replaced it): that one is watched from its start.
            }
            try {
                open();
            } catch (const SessionProblem& problem) {
                return SessionEnd::failed(problem.what());
            }
        }
    }

  private:
    // Opens what the name holds now. A faulty line is refused before the
    // terminal is touched, where the file can be read through first.
    void open() {
        for (int opening = 1;; ++opening) {
            try {
                openOnce();
                return;
            } catch (const RecordingMovedOn&) {
                if (opening == kOpenings) {
                    throw SessionProblem(path_ + ": the game keeps moving to new recordings");
                }
            }
        }
    }

    void openOnce() {
        reader_.reset();
        live_ = follow_ && RecordingFile::isBeingRecorded(path_);
        if (!live_) {
            OpenRecording recording = openRecording(path_, true);
            checkThrough(recording, path_);
            source_ = std::move(recording.source);
            reader_ = std::move(recording.reader);
            return;
        }
        try {
            source_ = std::make_unique<FollowedFile>(path_);
            reader_ = std::make_unique<RecordingReader>(*source_);
        } catch (const BadRecording& problem) {
            throw problemIn(path_, problem);
        }
    }

    SessionEnd playOnce(Terminal& terminal) {
        if (!reader_) {
            if (auto ended = awaitHeader(terminal)) {
                return *ended;
            }
        }
        RecordingReader& reader = *reader_;
        Dice dice(DiceSeed{reader.seed()});
        ReplayTerminal replay(reader,
                              {.atEnd = ReplayEnd::Linger, .watcher = &terminal, .follow = live_});
        SessionEnd end;
        const auto failure = replayFailure(
            [&] {
                end = endOf(playGame(replay, dice));
                if (live_) {
                    awaitMovingOn(reader, terminal, end);
                }
            },
            path_, reader);
        return failure ? SessionEnd::failed(*failure) : end;
    }

    // A game over on a file that its game's resume still holds (it ended
    // with a quit, and is being caught up): its farewell stays until the
    // resume's recording takes its place, as a resume's watcher would see.
    static void awaitMovingOn(RecordingReader& reader, Terminal& terminal, SessionEnd& end) {
        try {
            (void)ReplayTerminal::awaitPastTheEnd(reader, terminal);
        } catch (const Interrupted&) {
        } catch (const InputClosed&) {
        } catch (const EndRequested& request) {
            end.status = 128 + request.signal();
        }
    }

    // A pipe nobody has written to yet: its header is waited for with the
    // watcher heard, who may stop watching before anything is shown.
    std::optional<SessionEnd> awaitHeader(Terminal& terminal) {
        terminal.present(Frame{});
        ByteSource& source = *source_;
        SessionEnd end;
        try {
            reader_ = std::make_unique<RecordingReader>(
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
    bool follow_;
    bool live_ = false;  // a game is recording the file: it is followed
    std::unique_ptr<ByteSource> source_;
    std::unique_ptr<RecordingReader> reader_;
};

}  // namespace

std::unique_ptr<SessionMode> watchedReplay(const std::string& path) {
    return std::make_unique<WatchedReplay>(path, false);
}

std::unique_ptr<SessionMode> followedReplay(const std::string& path) {
    return std::make_unique<WatchedReplay>(path, true);
}

}  // namespace wyrm
