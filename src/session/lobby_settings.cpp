/*
 * Reads DIR/lobby.conf line by line, either for its values or for its mistakes. forEachLine trims
 * and numbers the lines and settingIn splits them; forEachSetting hands on whatever splits,
 * without checking name or value, while settingsPassedOver puts the same lines through problemOf.
 * The file is opened anew on each call, and nothing is kept between calls.
 */
#include "session/lobby_settings.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>

namespace wyrm {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // '\r' is taken off at the end, so a line ended by "\r\n" gives the value "7" and not "7\r".
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Whether a setting's value must be a whole number.
enum class SettingKind { WholeNumber, Text };

struct KnownSetting {
    std::string_view name;
    SettingKind kind;
};

// A setting read elsewhere needs its row here too, or settingsPassedOver reports its name as
// unknown.
constexpr std::array kKnownSettings{
    KnownSetting{.name = kDiskPerPlayer, .kind = SettingKind::WholeNumber},
    KnownSetting{.name = kGamesPerPlayer, .kind = SettingKind::WholeNumber},
    KnownSetting{.name = kStorePostgresql, .kind = SettingKind::Text},
    KnownSetting{.name = kLeaseSeconds, .kind = SettingKind::WholeNumber},
};

// Calls `line` with each line of DIR/lobby.conf that is neither blank nor a
// comment, and its number.
void forEachLine(const std::string& dir,
                 const std::function<void(std::size_t number, std::string_view text)>& line) {
    std::ifstream settings(dir + "/lobby.conf");
    std::string read;
    // Blank lines and comments count as well, so the number is the one an editor shows.
    for (std::size_t number = 1; std::getline(settings, read); ++number) {
        const std::string_view text = trimmed(read);
        if (!text.empty() && text.front() != '#') {
            // The text is a view into `read`, which the next getline overwrites, so the callee has
            // to copy what it keeps.
            line(number, text);
        }
    }
}

struct Setting {
    std::string_view name;
    std::string_view value;
};

// A line's NAME = VALUE, blanks taken off both; none without '='. The
// value is everything after the first '=' (a connection string holds more).
std::optional<Setting> settingIn(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return Setting{.name = trimmed(text.substr(0, equals)),
                   .value = trimmed(text.substr(equals + 1))};
}

// What is wrong with one line, if anything.
std::optional<std::string> problemOf(std::string_view text) {
    const std::optional<Setting> setting = settingIn(text);
    if (!setting) {
        return "it is no setting (NAME = VALUE)";
    }
    const std::string_view name = setting->name;
    const std::string_view value = setting->value;
    const auto* known =
        std::find_if(kKnownSettings.begin(), kKnownSettings.end(),
                     [&](const KnownSetting& candidate) { return candidate.name == name; });
    if (known == kKnownSettings.end()) {
        return "no setting is called \"" + std::string(name) + "\"";
    }
    if (known->kind == SettingKind::WholeNumber && !wholeNumber(value)) {
        return std::string(name) + " is a whole number, not \"" + std::string(value) +
               "\": its default holds";
    }
    return std::nullopt;
}

}  // namespace

void forEachSetting(
    const std::string& dir,
    const std::function<void(std::string_view name, std::string_view value)>& setting) {
    forEachLine(dir, [&](std::size_t /*number*/, std::string_view text) {
        // A name given twice is handed on twice, in the file's order, so a caller that simply
        // assigns ends with the last value.
        if (const std::optional<Setting> found = settingIn(text)) {
            setting(found->name, found->value);
        }
    });
}

std::vector<std::string> settingsPassedOver(const std::string& dir) {
    std::vector<std::string> passedOver;
    forEachLine(dir, [&](std::size_t number, std::string_view text) {
        if (const auto problem = problemOf(text)) {
            passedOver.push_back(dir + "/lobby.conf line " + std::to_string(number) + ": " +
                                 *problem);
        }
    });
    return passedOver;
}

std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" parses as 12 but `end`
    // falls short of the text. Empty text, a sign or a number past 64 bits sets `error` instead.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace wyrm
