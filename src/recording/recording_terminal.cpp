/*
 * Passes screens, keys and pauses through to the player's terminal and writes a line to the sink
 * for each key or ending. The checksum in a line is that of the frame last presented, so present
 * has to come before the wait it belongs to. Times run from one written line to the next, the
 * first from construction.
 */
#include "recording/recording_terminal.hpp"

#include <algorithm>
#include <utility>

namespace wyrm {

namespace {

const SteadyReplayClock kSteadyClock;

}  // namespace

// last_ reads clock_, which must therefore stay declared before it.
RecordingTerminal::RecordingTerminal(Terminal& player, RecordingSink& sink,
                                     const ReplayClock* clock)
    : player_(player),
      sink_(sink),
      clock_(clock != nullptr ? *clock : kSteadyClock),
      last_(clock_.now()) {}

void RecordingTerminal::present(const Frame& frame) {
    player_.present(frame);
    shown_ = frame;
}

std::string RecordingTerminal::readKey() {
    std::string key;
    noteEndings([&] { key = player_.readKey(); });
    // Written before the game gets the key, so a crash while handling it still leaves it recorded.
    write(RecordedKind::Key, key);
    ++keys_;
    return key;
}

void RecordingTerminal::pause(std::chrono::milliseconds duration) {
    noteEndings([&] { player_.pause(duration); });
}

void RecordingTerminal::noteEndings(const std::function<void()>& wait) {
    try {
        wait();
    } catch (const Interrupted&) {
        write(RecordedKind::Interrupt);
        throw;
    } catch (const EndRequested&) {
        write(RecordedKind::Cut);
        throw;
    } catch (const InputClosed&) {
        write(RecordedKind::Cut);
        throw;
    }
}

void RecordingTerminal::finish(const Frame& finalScreen) {
    sink_.writeLine(endLine(frameChecksum(finalScreen)));
}

// Clamped to what the reader accepts: a gap of two days is written as 86400000.
void RecordingTerminal::write(RecordedKind kind, std::string key) {
    const auto now = clock_.now();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_).count();
    last_ = now;
    sink_.writeLine(eventLine({
        .kind = kind,
        .millis = static_cast<std::uint32_t>(std::clamp<long long>(millis, 0, kLongestGap)),
        .key = std::move(key),
        .screen = frameChecksum(shown_),
    }));
}

}  // namespace wyrm
