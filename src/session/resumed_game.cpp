// A game put down, caught up from its recording and played on (--resume).
//
// The recording is the save: it is played through once without a terminal,
// to learn where the player left the game (just before the Q, Ctrl-C or cut
// that ended it, or after its last key when it simply stops), and that it
// still plays as recorded. Played again, it hands over to the player there:
// the file then drops what ended it, in one step, marks the break with a
// resumed line, and takes every new key as a recording does.
#include <optional>

#include "recording/file/recording_file.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "session/replay_check.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"
#include "version.hpp"

namespace wyrm {

namespace {

// Where a checked recording is to be picked up again.
struct PickUp {
    std::size_t eventsBefore = 0;  // events played before the player takes over
    std::uint64_t keepTo = 0;      // the file is kept up to this byte
};

std::string whyOver(GameOver over) {
    switch (over) {
        case GameOver::Quit:
            break;
        case GameOver::HeroDied:
            return "the hero died";
        case GameOver::MayorsEnding:
            return "the mayor ended it";
    }
    return "it ended";
}

// The file's own complaint, as a complaint about resuming it.
SessionProblem cannotResume(const std::string& path, const RecordingUnwritable& problem) {
    std::string message = problem.what();
    const std::string recordPrefix = "cannot record to " + path;
    if (message.starts_with(recordPrefix)) {
        message.replace(0, recordPrefix.size(), "cannot resume " + path);
    }
    return SessionProblem(message);
}

PickUp pickUpOf(const ReplayCheck& check, const std::string& path) {
    if (check.verdict.status != 0) {
        throw SessionProblem(check.verdict.line);
    }
    if (check.outcome.over && *check.outcome.over != GameOver::Quit) {
        throw SessionProblem(path + ": the game is over (" + whyOver(*check.outcome.over) +
                             "), so it cannot be resumed");
    }
    // A quit (Q or Ctrl-C) or a cut is dropped: the player is back just
    // before it. A recording that simply stops (a crash) goes on after its
    // last event.
    const bool endedByItsLastEvent =
        check.outcome.over || (check.lastTaken && check.lastTaken->kind == RecordedKind::Cut);
    if (endedByItsLastEvent && check.lastTaken) {
        return {.eventsBefore = check.eventsPlayed - 1, .keepTo = check.lastTaken->offset};
    }
    return {.eventsBefore = check.eventsPlayed, .keepTo = check.endOffset};
}

class ResumedGame : public SessionMode {
  public:
    explicit ResumedGame(const std::string& path) : path_(path) {
        try {
            file_ = RecordingFile::toContinue(path);
        } catch (const RecordingUnwritable& problem) {
            throw cannotResume(path, problem);
        }
        try {
            source_ = std::make_unique<FileSource>(path, file_->oldFile());
            RecordingReader reader(*source_);
            seed_ = reader.seed();
            headerEnd_ = reader.headerEnd();
            pickUp_ = pickUpOf(checkReplay(reader, path_), path_);
        } catch (const BadRecording& problem) {
            throw problemIn(path_, problem);
        }
    }

    SessionEnd play(Terminal& terminal) override {
        try {
            source_->rewind();
            RecordingReader reader(*source_);
            Dice dice(DiceSeed{seed_});
            std::optional<RecordingTerminal> recorder;
            const auto handOver = [&](const Frame& shown) -> Terminal& {
                file_->continueWith(recordingHeader(kVersion, seed_), headerEnd_, pickUp_.keepTo,
                                    resumedLine(frameChecksum(shown)));
                return recorder.emplace(terminal, *file_);
            };
            ReplayTerminal replay(reader, {.atEnd = ReplayEnd::HandOver,
                                           .stopBefore = pickUp_.eventsBefore,
                                           .handOver = handOver});
            const GameOutcome outcome = playGame(replay, dice);
            if (!recorder) {
                return SessionEnd::failed(path_ + ": the game ended before it was caught up");
            }
            recorder->finish(outcome.finalScreen);
            SessionEnd end = endOf(outcome);
            end.notice = howToGoOn(outcome, path_);
            return end;
        } catch (const RecordingUnwritable& problem) {
            return SessionEnd::failed(problem.what());
        } catch (const ReplayDiverged& divergence) {
            return SessionEnd::failed(path_ + ": the replay diverged: " + divergence.what());
        } catch (const BadRecording& problem) {
            return SessionEnd::failed(problemIn(path_, problem).what());
        }
    }

  private:
    std::string path_;
    std::unique_ptr<RecordingFile> file_;
    std::unique_ptr<FileSource> source_;
    std::uint64_t seed_ = 0;
    std::uint64_t headerEnd_ = 0;
    PickUp pickUp_;
};

}  // namespace

std::unique_ptr<SessionMode> resumedGame(const std::string& path) {
    return std::make_unique<ResumedGame>(path);
}

}  // namespace wyrm
