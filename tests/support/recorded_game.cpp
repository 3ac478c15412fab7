#include "support/recorded_game.hpp"

#include "play/play_game.hpp"
#include "recording/recording_terminal.hpp"
#include "support/timed_terminal.hpp"
#include "support/watched_terminal.hpp"

namespace wyrm {

namespace {

class TextSink : public RecordingSink {
  public:
    void writeLine(std::string_view line) override { text += line; }
    std::string text;
};

}  // namespace

std::string recordedGame(std::uint64_t seed, const std::string& keys) {
    WatchedTerminal player;
    player.type(keys);
    TextSink sink;
    sink.writeLine(recordingHeader("0.1.0", seed));
    // A clock that keeps still: no gaps, however slowly the game runs here
    // (under a sanitizer, on a busy machine).
    const FakeClock still;
    RecordingTerminal recorder(player, sink, &still);
    Dice dice(DiceSeed{seed});
    recorder.finish(playGame(recorder, dice).finalScreen);
    return sink.text;
}

}  // namespace wyrm
