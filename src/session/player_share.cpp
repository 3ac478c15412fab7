#include "session/player_share.hpp"

#include <charconv>
#include <fstream>

namespace wyrm {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<std::uint64_t> numberIn(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

constexpr std::uint64_t kMegabyte = 1024ULL * 1024;
// A setting past this is taken as no limit worth counting.
constexpr std::uint64_t kLargestMegabytes = 1ULL << 40U;

}  // namespace

PlayerShare shareIn(const std::string& dir) {
    PlayerShare share;
    std::ifstream settings(dir + "/lobby.conf");
    std::string line;
    while (std::getline(settings, line)) {
        const std::string_view text = trimmed(line);
        const std::size_t equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = trimmed(text.substr(0, equals));
        const auto value = numberIn(trimmed(text.substr(equals + 1)));
        if (!value) {
            continue;
        }
        if (name == "disk-per-player") {
            share.bytes = std::min(*value, kLargestMegabytes) * kMegabyte;
        } else if (name == "games-per-player") {
            share.games = static_cast<std::size_t>(*value);
        }
    }
    return share;
}

void SinkWithin::writeLine(std::string_view line) {
    const std::uint64_t needed = line.size() + 1;
    if (needed > room_) {
        room_ = 0;
        throw RecordingUnwritable(
            " Your share of the server's disk is full: the game goes on once room is made.");
    }
    sink_.writeLine(line);
    room_ -= needed;
}

}  // namespace wyrm
