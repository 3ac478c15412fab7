// A recording checked without a terminal, at full speed (--replay --verify).
#include "recording/replay_terminal.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"

namespace wyrm {

namespace {

// An event the game did not take, as a reason names it.
std::string described(const RecordedEvent& event, std::size_t keyNumber) {
    const std::string line = "line " + std::to_string(event.line);
    switch (event.kind) {
        case RecordedKind::Key:
            return "key " + std::to_string(keyNumber) + " ('" + keyWord(event.key) + "', " + line +
                   ")";
        case RecordedKind::Interrupt:
            return "a Ctrl-C (" + line + ")";
        case RecordedKind::Cut:
            return "a cut (" + line + ")";
        case RecordedKind::Resumed:
            return "a resumed line (" + line + ")";
    }
    return line;
}

class VerifiedReplay : public SessionMode {
  public:
    explicit VerifiedReplay(const std::string& path)
        : path_(path), recording_(openRecording(path)) {}

    SessionEnd play(Terminal& /*terminal*/) override {
        const Verdict verdict = verify();
        SessionEnd end;
        end.status = verdict.status;
        end.problem = verdict.line;
        return end;
    }

    Verdict verify() override {
        RecordingReader& reader = *recording_.reader;
        Dice dice(DiceSeed{reader.seed()});
        ReplayTerminal replay(reader, {.atEnd = ReplayEnd::Close});
        // A replay of another version may part from the recording where the
        // rules changed; the reason then says so.
        const std::string versions = versionsNote(reader);
        GameOutcome outcome;
        try {
            outcome = playGame(replay, dice);
            if (!replay.allPlayed()) {
                const std::string rest = described(*replay.upcoming(), replay.keysPlayed() + 1);
                while (reader.next()) {
                }
                return {1, path_ + ": the game ended " + replay.whereItStands() +
                               ", but the recording goes on with " + rest + " (" +
                               std::to_string(reader.keysRead()) + " keys in all)" + versions};
            }
        } catch (const ReplayDiverged& divergence) {
            return {1, path_ + ": the replay diverged: " + divergence.what() + versions};
        } catch (const BadRecording& problem) {
            return {1, problemIn(path_, problem).what()};
        }
        const std::string keys = std::to_string(replay.keysPlayed()) + " keys";
        if (!reader.finalScreen()) {
            return {0, path_ + ": " + keys +
                           " replayed as recorded; the recording was cut short, so it has no "
                           "final screen to compare"};
        }
        if (frameChecksum(outcome.finalScreen) != *reader.finalScreen()) {
            return {1, path_ + ": every one of " + keys +
                           " played as recorded, but the final screen differs" + versions};
        }
        return {0, path_ + ": " + keys + " replayed; the final screen is the recorded one"};
    }

  private:
    std::string path_;
    OpenRecording recording_;
};

}  // namespace

std::unique_ptr<SessionMode> verifiedReplay(const std::string& path) {
    return std::make_unique<VerifiedReplay>(path);
}

}  // namespace wyrm
