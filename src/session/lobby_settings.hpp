#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wyrm {

// The settings DIR/lobby.conf may hold.
inline constexpr std::string_view kDiskPerPlayer = "disk-per-player";
inline constexpr std::string_view kGamesPerPlayer = "games-per-player";
inline constexpr std::string_view kStorePostgresql = "store-postgresql";
inline constexpr std::string_view kLeaseSeconds = "lease-seconds";

// Calls `setting` with the name and the value of each line NAME = VALUE of
// DIR/lobby.conf, the file a lobby's keeper sets it up with, blanks at
// either end of both taken off; blank lines, lines beginning with '#' and
// lines without '=' are passed over. A value is everything after the first
// '=' (a connection string holds more). No file, no settings.
void forEachSetting(
    const std::string& dir,
    const std::function<void(std::string_view name, std::string_view value)>& setting);

// What DIR/lobby.conf holds that the lobby passes over, a line each: a
// line that is no setting, a name no setting has, a number that is none
// (its default holds then). A '#' begins a comment only at the start of a
// line, since a connection string may hold one. Each begins with the file
// and the line's number, for the keeper to mend.
[[nodiscard]] std::vector<std::string> settingsPassedOver(const std::string& dir);

// The value as a whole number of digits alone; none otherwise.
[[nodiscard]] std::optional<std::uint64_t> wholeNumber(std::string_view text);

}  // namespace wyrm
