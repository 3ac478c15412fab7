#include "session/session.hpp"

#include <chrono>
#include <functional>
#include <random>
#include <utility>

#include "game/farewell.hpp"
#include "game/flow.hpp"
#include "recording/recording_terminal.hpp"
#include "recording/replay_terminal.hpp"
#include "state/game.hpp"
#include "version.hpp"

namespace wyrm {

namespace {

// How one game ended.
struct RunOutcome {
    int status = 0;
    bool farewell = false;  // the farewell is on the screen
};

// Runs the game until it ends. What a replay throws passes through.
RunOutcome playOut(const std::function<void()>& run) {
    try {
        run();
    } catch (const GameEnded&) {
        return {.status = 0, .farewell = true};
    } catch (const InputClosed&) {
        return {.status = 1};
    } catch (const EndRequested& request) {
        return {.status = 128 + request.signal()};
    }
    return {};
}

SessionEnd endOf(const RunOutcome& outcome, const Console& console) {
    SessionEnd end{outcome.status, {}, std::nullopt};
    if (outcome.farewell) {
        end.leave = console.screen().frame();
    }
    return end;
}

// A seed for a recorded game that was given none: it differs from game to
// game as the clock's dice would, and is written down so the game replays.
std::uint64_t freshSeed() {
    std::random_device device;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const std::uint64_t drawn = (std::uint64_t{device()} << 32U) ^ device();
    return drawn ^ static_cast<std::uint64_t>(now);
}

std::unique_ptr<Dice> diceFor(std::optional<std::uint64_t> seed) {
    return seed ? std::make_unique<Dice>(DiceSeed{*seed}) : std::make_unique<Dice>();
}

}  // namespace

Session::Session(PlayOptions options) : options_(std::move(options)) {
    if (options_.replayFrom) {
        try {
            replay_ = readRecordingFile(*options_.replayFrom);
        } catch (const BadRecording& problem) {
            throw SessionProblem(problem.what());
        }
        return;
    }
    if (options_.recordTo) {
        // A recording always names its seed, so that every recording replays.
        if (!options_.seed) {
            options_.seed = freshSeed();
        }
        try {
            recordingFile_ = std::make_unique<RecordingFile>(
                *options_.recordTo, options_.force, recordingHeader(kVersion, *options_.seed));
        } catch (const RecordingUnwritable& problem) {
            throw SessionProblem(problem.what());
        }
    }
}

Session::~Session() = default;

void Session::abandon() {
    if (recordingFile_) {
        recordingFile_->discard();
    }
}

SessionEnd Session::play(Terminal& terminal) {
    if (replay_) {
        return watchReplay(terminal);
    }
    if (recordingFile_) {
        return record(terminal);
    }
    Console console(terminal);
    const auto dice = diceFor(options_.seed);
    Game game{.console = console, .dice = *dice};
    return endOf(playOut([&] { runGame(game); }), console);
}

SessionEnd Session::record(Terminal& terminal) {
    try {
        recordingFile_->takePlace();
    } catch (const RecordingUnwritable& problem) {
        return {1, problem.what(), std::nullopt};
    }
    RecordingTerminal recorder(terminal, *recordingFile_);
    Console console(recorder);
    const auto dice = diceFor(options_.seed);
    Game game{.console = console, .dice = *dice};
    try {
        const RunOutcome outcome = playOut([&] { runGame(game); });
        recorder.finish(console.screen().frame());
        return endOf(outcome, console);
    } catch (const RecordingUnwritable& problem) {
        return {1, problem.what(), std::nullopt};
    }
}

SessionEnd Session::watchReplay(Terminal& terminal) {
    ReplayTerminal replay(*replay_, &terminal);
    Console console(replay);
    Dice dice(DiceSeed{replay_->seed});
    Game game{.console = console, .dice = dice};
    try {
        const RunOutcome outcome = playOut([&] {
            try {
                runGame(game);
            } catch (const ReplayFinished&) {
                // The last screen stays until the watcher presses a key
                // (Ctrl-C too), then the farewell.
                try {
                    terminal.readKey();
                } catch (const Interrupted&) {
                }
                showFarewell(console);
                quitGame();
            } catch (const ReplayStopped&) {
                showFarewell(console);
                quitGame();
            }
        });
        return endOf(outcome, console);
    } catch (const ReplayDiverged& divergence) {
        return {1, *options_.replayFrom + ": the replay diverged at " + divergence.what(),
                std::nullopt};
    }
}

Verdict Session::verify() {
    const Recording& recording = *replay_;
    const std::string& name = *options_.replayFrom;
    ReplayTerminal replay(recording, nullptr);
    Console console(replay);
    Dice dice(DiceSeed{recording.seed});
    Game game{.console = console, .dice = dice};
    // A replay of another version may part from the recording where the
    // rules changed; the reason then says so.
    const std::string versions = recording.gameVersion == kVersion
                                     ? ""
                                     : " (recorded by wyrmdelve " + recording.gameVersion +
                                           ", this is " + std::string(kVersion) + ")";
    try {
        playOut([&] {
            try {
                runGame(game);
            } catch (const ReplayFinished&) {
            }
        });
    } catch (const ReplayDiverged& divergence) {
        return {1, name + ": the replay diverged at " + divergence.what() + versions};
    }
    const std::string keys = std::to_string(replay.keysPlayed()) + " keys";
    if (!replay.allPlayed()) {
        return {1, name + ": the game ended after " + keys + ", but the recording holds " +
                       std::to_string(recording.keyCount()) + versions};
    }
    if (!recording.finalScreen) {
        return {0, name + ": " + keys +
                       " replayed as recorded; the recording was cut short, so it has no final "
                       "screen to compare"};
    }
    if (frameChecksum(console.screen().frame()) != *recording.finalScreen) {
        return {1, name + ": every one of " + keys +
                       " played as recorded, but the final screen differs" + versions};
    }
    return {0, name + ": " + keys + " replayed; the final screen is the recorded one"};
}

}  // namespace wyrm
