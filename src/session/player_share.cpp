/*
 * Reads a player's limits from the lobby's settings, and holds a recording within a number of
 * bytes by counting down the room as lines pass to the wrapped sink.
 */
#include "session/player_share.hpp"

#include <algorithm>

#include "session/lobby_settings.hpp"

namespace wyrm {

namespace {

constexpr std::uint64_t kMegabyte = 1024ULL * 1024;
// A setting past this is taken as no limit worth counting.
constexpr std::uint64_t kLargestMegabytes = 1ULL << 40U;

}  // namespace

PlayerShare shareIn(const std::string& dir) {
    PlayerShare share;
    forEachSetting(dir, [&](std::string_view name, std::string_view text) {
        const auto value = wholeNumber(text);
        if (!value) {
            return;
        }
        if (name == kDiskPerPlayer) {
            // Capped before multiplying: 2^40 megabytes make 2^60 bytes, which fits, while 2^44
            // would wrap round to 0.
            share.bytes = std::min(*value, kLargestMegabytes) * kMegabyte;
        } else if (name == kGamesPerPlayer) {
            share.games = static_cast<std::size_t>(*value);
        }
    });
    return share;
}

void SinkWithin::writeLine(std::string_view line) {
    // One byte more than the text: with room_ at 10, a line of nine just fits.
    const std::uint64_t needed = line.size() + 1;
    if (needed > room_) {
        // With no room left, shorter lines after this one are refused too, so none is written past
        // a gap.
        room_ = 0;
        throw RecordingUnwritable(
            " Your share of the server's disk is full: the game goes on once room is made.");
    }
    sink_.writeLine(line);
    room_ -= needed;
}

}  // namespace wyrm
