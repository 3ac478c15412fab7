#include "web_session/page_games.hpp"

#include <optional>
#include <string>

#include "platform/web/web_page.hpp"
#include "play/play_game.hpp"
#include "play/replay_check.hpp"
#include "play/resumed_play.hpp"
#include "recording/recording_format.hpp"
#include "recording/recording_reader.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "version.hpp"
#include "web_session/kept_game.hpp"

namespace wyrm {

namespace {

// The page's name for a recording opened from the disk.
constexpr std::string_view kWatchedName = "the recording";

// The recording opened from the disk, read from its first byte a part at a
// time, so that a recording of any size is watched in the page's memory.
class WatchedFile : public ByteSource {
  public:
    std::size_t readSome(char* into, std::size_t room) override {
        std::string problem;
        const auto n = web_page::readRecordingToWatch(at_, into, room, problem);
        if (!n) {
            throw UnreadableRecording("cannot read " + std::string(kWatchedName) + ": " + problem);
        }
        at_ += *n;
        return *n;
    }

  private:
    std::uint64_t at_ = 0;
};

// Whether the game came to its end (the hero died, the mayor ended it),
// for the page to know it cannot go on: a game quit with Q can.
bool cameToItsEnd(const GameOutcome& outcome) {
    return outcome.over && *outcome.over != GameOver::Quit;
}

// A new game, kept as it is played.
void playNewGame(WebTerminal& terminal) {
    const std::uint64_t seed = freshSeed();
    KeptRecording kept;
    kept.startWith(recordingHeader(kVersion, seed));
    Dice dice(DiceSeed{seed});
    RecordingTerminal recorder(terminal, kept);
    const GameOutcome outcome = playGame(recorder, dice);
    recorder.finish(outcome.finalScreen);
    web_page::gameEnded(frameChecksum(outcome.finalScreen), cameToItsEnd(outcome));
}

// The kept game, caught up at full speed and handed to the player on the
// screen last seen; the kept recording drops what ended it and goes on.
void continueKeptGame(WebTerminal& terminal, const KeptGame& kept) {
    KeptRecording recording;
    const ResumePoint& point = *kept.point;
    const auto carryOn = [&](const std::string& header,
                             const std::string& resumed) -> RecordingSink& {
        // Both within the text, which was read through to learn them.
        const auto from = static_cast<std::size_t>(point.headerEnd);
        const auto to = static_cast<std::size_t>(point.keepTo);
        recording.startWith(header + kept.text.substr(from, to - from) + resumed);
        return recording;
    };
    try {
        TextSource source(kept.text);
        RecordingReader reader(source);
        if (const auto outcome = playResumed(reader, point, terminal, carryOn)) {
            web_page::gameEnded(frameChecksum(outcome->finalScreen), cameToItsEnd(*outcome));
        }
    } catch (const ReplayDiverged& divergence) {
        // Checked a moment ago, so not to be met; said all the same.
        web_page::say("The game kept in this browser cannot be continued: the replay diverged: " +
                      std::string(divergence.what()) + ".");
    } catch (const BadRecording& problem) {
        web_page::say("The game kept in this browser cannot be continued: " +
                      std::string(problem.what()) + ".");
    }
}

// A recording from the disk, played back at its pace as --replay shows it:
// space pauses, + and - change the speed, Q stops. A faulty line is refused
// before the game starts.
void watchRecording(WebTerminal& terminal) {
    try {
        {
            WatchedFile source;
            RecordingReader reader(source);
            while (reader.next()) {
            }
        }
        WatchedFile source;
        RecordingReader reader(source);
        Dice dice(DiceSeed{reader.seed()});
        ReplayTerminal replay(reader, {.atEnd = ReplayEnd::Linger, .watcher = &terminal});
        try {
            const GameOutcome outcome = playGame(replay, dice);
            // The farewell stays without the replay's state row, as a
            // terminal is left after --replay.
            if (outcome.over) {
                terminal.present(outcome.finalScreen);
            }
            web_page::gameEnded(frameChecksum(outcome.finalScreen), cameToItsEnd(outcome));
        } catch (const ReplayDiverged& divergence) {
            web_page::say("The recording cannot be watched: the replay diverged: " +
                          std::string(divergence.what()) + versionsNote(reader) + ".");
        }
    } catch (const BadRecording& problem) {
        web_page::say("The recording cannot be watched: " + std::string(problem.what()) + ".");
    }
}

}  // namespace

void playPageGames(WebTerminal& terminal) {
    web_page::Moment moment = web_page::Moment::Loaded;
    for (;;) {
        // After a game played here, Play again as ever. Otherwise the kept
        // games are looked at first, for the page to offer those that can go on.
        if (moment != web_page::Moment::AfterGame) {
            const int count = web_page::keptGameCount();
            for (int game = 0; game < count; ++game) {
                static_cast<void>(lookAtKeptGame(game));
            }
        }
        if (moment != web_page::Moment::Loaded) {
            terminal.settle();
        }
        const web_page::Choice choice = web_page::offerStart(moment);
        switch (choice.start) {
            case web_page::Start::NewGame:
                playNewGame(terminal);
                moment = web_page::Moment::AfterGame;
                break;
            case web_page::Start::Continue: {
                // Read again now that this tab has it: another may have
                // played it on meanwhile.
                const KeptGame kept = lookAtKeptGame(choice.game);
                if (kept.point) {
                    continueKeptGame(terminal, kept);
                    moment = web_page::Moment::AfterGame;
                } else {
                    moment = web_page::Moment::AfterReplay;
                }
                break;
            }
            case web_page::Start::Watch:
                watchRecording(terminal);
                moment = web_page::Moment::AfterReplay;
                break;
            case web_page::Start::LookAgain:
                moment = web_page::Moment::AfterReplay;
                break;
        }
    }
}

}  // namespace wyrm
