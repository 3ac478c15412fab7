/*
 * Turns a recording's file name into the moment its game began and back, lists folders by such
 * names, and stamps files so that a change can be told. readGameName is the gate: gameFilesIn
 * lists just what it accepts, and newGameName builds names of the same form so that they are found
 * again. Nothing is kept between calls. Failure comes back as an empty list, no value or a default
 * stamp.
 */
#include "store/game_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "store/player_name.hpp"

namespace wyrm {

namespace {

constexpr std::string_view kSuffix = ".rec";
// "20261225-171530" and, for another game in the same second, "-2" on.
constexpr std::size_t kStampLength = 15;
// Six digits reach 999999 at most, which keeps numberOf within an int.
constexpr std::size_t kLongestAgain = 6;

// Empty text is refused, so a name ending in "-.rec" is no game.
bool digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The caller must have checked the text with digits() and kept it short, as overflow is not looked
// for: "12" goes 1, then 1 * 10 + 2 = 12.
int numberOf(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

enum class EntryKind { File, Folder };

// The names in the folder of entries of the kind, looked at without
// following a link.
template <typename Accept>
std::vector<std::string> entriesIn(const std::string& folder, EntryKind kind, Accept accept) {
    std::vector<std::string> names;
    // The descriptor stays in use for fstatat below, so entries are looked up in the very folder
    // opened, even if its path is renamed meanwhile.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return names;
    }
    // On success the listing owns fd and closedir closes it; on failure it is still ours to close.
    DIR* const listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!accept(name)) {
            continue;
        }
        struct stat info {};
        // An entry deleted since readdir returned it fails here and is passed over.
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        const bool fits = kind == EntryKind::File ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
        if (fits) {
            names.push_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

}  // namespace

std::optional<GameName> readGameName(const std::string& name) {
    // At least 15 + 4 characters, so each fixed position read from the stem below exists.
    if (!name.ends_with(kSuffix) || name.size() < kStampLength + kSuffix.size()) {
        return std::nullopt;
    }
    const std::string_view stem(name.data(), name.size() - kSuffix.size());
    if (!digits(stem.substr(0, 8)) || stem[8] != '-' || !digits(stem.substr(9, 6))) {
        return std::nullopt;
    }
    GameName read;
    if (stem.size() > kStampLength) {
        const std::string_view again = stem.substr(kStampLength + 1);
        // A leading zero is refused, so "-02" is no second spelling of "-2".
        if (stem[kStampLength] != '-' || !digits(again) || again.size() > kLongestAgain ||
            again[0] == '0') {
            return std::nullopt;
        }
        read.again = numberOf(again);
    }
    std::tm utc{};
    // A tm counts years from 1900 and months from 0: "202612" gives 126 and 11.
    utc.tm_year = numberOf(stem.substr(0, 4)) - 1900;
    utc.tm_mon = numberOf(stem.substr(4, 2)) - 1;
    utc.tm_mday = numberOf(stem.substr(6, 2));
    utc.tm_hour = numberOf(stem.substr(9, 2));
    utc.tm_min = numberOf(stem.substr(11, 2));
    utc.tm_sec = numberOf(stem.substr(13, 2));
    read.started = ::timegm(&utc);
    return read;
}

std::string startedText(std::int64_t started) {
    const auto time = static_cast<std::time_t>(started);
    std::tm utc{};
    ::gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
    return text;
}

std::vector<std::string> gameFilesIn(const std::string& folder) {
    return entriesIn(folder, EntryKind::File,
                     [](const std::string& name) { return readGameName(name).has_value(); });
}

std::vector<std::string> playerFoldersIn(const std::string& folder) {
    return entriesIn(folder, EntryKind::Folder,
                     [](const std::string& name) { return acceptablePlayerName(name); });
}

std::string newGameName(const std::string& folder, std::int64_t now) {
    const auto time = static_cast<std::time_t>(now);
    std::tm utc{};
    ::gmtime_r(&time, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = std::string(stamp) + std::string(kSuffix);
    struct stat info {};
    const std::string inFolder = folder + "/";
    // The plain name stands for the first game, so the numbers begin at 2. lstat also finds a
    // dangling link, whose name counts as taken.
    for (int again = 2; ::lstat((inFolder + name).c_str(), &info) == 0; ++again) {
        name = std::string(stamp) + "-" + std::to_string(again) + std::string(kSuffix);
    }
    return name;
}

// The change time in nanoseconds tells apart two writes within one second, and the inode tells a
// file put in another's place.
FileStamp stampOf(const struct stat& info) {
    return {.size = static_cast<std::int64_t>(info.st_size),
            .changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 +
                       info.st_ctim.tv_nsec,
            .inode = static_cast<std::int64_t>(info.st_ino)};
}

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return {};
    }
    return stampOf(info);
}

}  // namespace wyrm
