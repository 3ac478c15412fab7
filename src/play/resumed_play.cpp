/*
 * Picks a recorded game up again in two passes over its recording. checkResumable plays it through
 * to learn whether it still runs and where to cut it, and puts the answer in a ResumePoint.
 * playResumed then replays up to that point and passes control to the player, whose keys go to a
 * recorder made at that moment.
 */
#include "play/resumed_play.hpp"

#include "play/replay_check.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "version.hpp"

namespace wyrm {

namespace {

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

}  // namespace

ResumeCheck checkResumable(RecordingReader& reader, const std::string& name) {
    const std::uint64_t seed = reader.seed();
    const std::uint64_t headerEnd = reader.headerEnd();
    const ReplayCheck check = checkReplay(reader, name);
    if (check.verdict.status != 0) {
        return {.refusal = check.verdict.line};
    }
    // A quit is an outcome too, but the game behind it can go on, so it passes here.
    if (check.outcome.over && *check.outcome.over != GameOver::Quit) {
        return {.refusal = name + ": the game is over (" + whyOver(*check.outcome.over) +
                           "), so it cannot be resumed",
                .over = true};
    }
    ResumePoint point{.seed = seed,
                      .headerEnd = headerEnd,
                      .keepTo = check.endOffset,
                      .eventsBefore = check.eventsPlayed};
    // A quit (Q or Ctrl-C) or a cut is dropped: the player is back just
    // before it. A recording that simply stops (a crash) goes on after its
    // last event.
    const bool endedByItsLastEvent =
        check.outcome.over || (check.lastTaken && check.lastTaken->kind == RecordedKind::Cut);
    // The ending event is left out: with 12 events played and a quit as the last, 11 are replayed
    // and the kept bytes end at the twelfth's offset.
    if (endedByItsLastEvent && check.lastTaken) {
        point.keepTo = check.lastTaken->offset;
        point.eventsBefore = check.eventsPlayed - 1;
    }
    return {.point = point};
}

std::optional<GameOutcome> playResumed(RecordingReader& reader, const ResumePoint& point,
                                       Terminal& player, const CarryOn& carryOn) {
    Dice dice(DiceSeed{point.seed});
    // Empty until the hand-over, which is how the code below tells whether the player ever took
    // over.
    std::optional<RecordingTerminal> recorder;
    const auto handOver = [&](const Frame& shown) -> Terminal& {
        RecordingSink& sink =
            carryOn(recordingHeader(kVersion, point.seed), resumedLine(frameChecksum(shown)));
        return recorder.emplace(player, sink);
    };
    ReplayTerminal replay(
        reader,
        {.atEnd = ReplayEnd::HandOver, .stopBefore = point.eventsBefore, .handOver = handOver});
    // One call covers the replayed and the live part, so the dice carry on from where the replay
    // left them.
    const GameOutcome outcome = playGame(replay, dice);
    if (!recorder) {
        return std::nullopt;
    }
    recorder->finish(outcome.finalScreen);
    GameOutcome played = outcome;
    played.keys = replay.keysPlayed() + recorder->keysWritten();
    return played;
}

}  // namespace wyrm
