#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wyrm {

// Calls `setting` with the name and the value of each line NAME = VALUE of
// DIR/lobby.conf, the file a lobby's keeper sets it up with, blanks at
// either end of both taken off; blank lines, lines beginning with '#' and
// lines without '=' are passed over. A value is everything after the first
// '=' (a connection string holds more). No file, no settings.
void forEachSetting(
    const std::string& dir,
    const std::function<void(std::string_view name, std::string_view value)>& setting);

// The value as a whole number of digits alone; none otherwise.
[[nodiscard]] std::optional<std::uint64_t> wholeNumber(std::string_view text);

}  // namespace wyrm
