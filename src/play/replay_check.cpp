/*
 * Replays a recording through the ordinary game and turns the result into a verdict: 0 when
 * nothing contradicts the recording, 1 when something does. The dice get the recording's seed, the
 * replay terminal feeds its events to playGame, and the ending is then compared. Replay and
 * judgement draw on the same reader, so judging has to come after the game has ended.
 */
#include "play/replay_check.hpp"

#include <optional>

#include "recording/replay_terminal.hpp"
#include "version.hpp"

namespace wyrm {

namespace {

// An event the game did not take, as a reason names it.
std::string described(const RecordedEvent& event, std::size_t keyNumber) {
    std::string line = "line " + std::to_string(event.line);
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

Verdict judged(const ReplayTerminal& replay, RecordingReader& reader, const GameOutcome& outcome,
               const std::string& name) {
    // A replay of another version may part from the recording where the
    // rules changed; the reason then says so.
    const std::string versions = versionsNote(reader);
    if (!replay.allPlayed()) {
        // The refused event has not been counted as played, hence the one added: after 41 keys
        // played, the key left over is named key 42.
        const std::string rest = described(*replay.upcoming(), replay.keysPlayed() + 1);
        // Reads on to the end so that keysRead() below counts the whole recording, not just the
        // part the game reached.
        while (reader.next()) {
        }
        return {1, name + ": the game ended " + replay.whereItStands() +
                       ", but the recording goes on with " + rest + " (" +
                       std::to_string(reader.keysRead()) + " keys in all)" + versions};
    }
    const std::string keys = std::to_string(replay.keysPlayed()) + " keys";
    // Without a recorded checksum the keys alone decide, and the verdict is still 0.
    if (!reader.finalScreen()) {
        return {0, name + ": " + keys +
                       " replayed as recorded; the recording was cut short, so it has no final "
                       "screen to compare"};
    }
    if (frameChecksum(outcome.finalScreen) != *reader.finalScreen()) {
        return {1, name + ": every one of " + keys +
                       " played as recorded, but the final screen differs" + versions};
    }
    return {0, name + ": " + keys + " replayed; the final screen is the recorded one"};
}

}  // namespace

ReplayCheck checkReplay(RecordingReader& reader, const std::string& name) {
    ReplayCheck check;
    Dice dice(DiceSeed{reader.seed()});
    // The replay reads its first event as it is made: a fault there is a
    // verdict as much as one met later.
    std::optional<ReplayTerminal> replay;
    const auto failure = replayFailure(
        [&] {
            replay.emplace(reader, ReplayPlan{.atEnd = ReplayEnd::Close});
            check.outcome = playGame(*replay, dice);
            check.verdict = judged(*replay, reader, check.outcome, name);
        },
        name, reader);
    if (failure) {
        check.verdict = {1, *failure};
    }
    // Empty when making the replay threw; after a later failure it still tells how far the game
    // got.
    if (replay) {
        check.lastTaken = replay->lastTaken();
        check.eventsPlayed = replay->eventsPlayed();
        // Has to follow the assignment from playGame, which leaves this count at 0 and would
        // overwrite it.
        check.outcome.keys = replay->keysPlayed();
    }
    check.endOffset = reader.endOffset();
    return check;
}

// Only a divergence and a bad recording become text; any other exception passes through to the
// caller.
std::optional<std::string> replayFailure(const std::function<void()>& replay,
                                         const std::string& name, const RecordingReader& reader) {
    try {
        replay();
    } catch (const ReplayDiverged& divergence) {
        return name + ": the replay diverged: " + divergence.what() + versionsNote(reader);
    } catch (const BadRecording& problem) {
        return faultIn(name, problem);
    }
    return std::nullopt;
}

std::string versionsNote(const RecordingReader& reader) {
    // Empty for the same version, so callers can append the note without a test of their own.
    if (reader.gameVersion() == kVersion) {
        return {};
    }
    return " (recorded by wyrmdelve " + reader.gameVersion() + ", this is " +
           std::string(kVersion) + ")";
}

std::string faultIn(const std::string& name, const BadRecording& problem) {
    // The pointer form of the cast gives null for other kinds of fault instead of throwing.
    if (dynamic_cast<const UnreadableRecording*>(&problem) != nullptr) {
        return problem.what();
    }
    return name + ": " + problem.what();
}

}  // namespace wyrm
