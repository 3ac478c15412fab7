#include "session/lobby_settings.hpp"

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

}  // namespace

void forEachSetting(
    const std::string& dir,
    const std::function<void(std::string_view name, std::string_view value)>& setting) {
    std::ifstream settings(dir + "/lobby.conf");
    std::string line;
    while (std::getline(settings, line)) {
        const std::string_view text = trimmed(line);
        const std::size_t equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        setting(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }
}

std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace wyrm
