#include "session/lobby_folder.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "recording/file/recording_file.hpp"
#include "session/player_name.hpp"
#include "session/session.hpp"

namespace wyrm {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".rec";
// "20261225-171530" and, for a second game in the same second, "-2" on.
constexpr std::size_t kStampLength = 15;

bool gameFileName(const std::string& name) {
    if (!name.ends_with(kSuffix) || name.size() < kStampLength + kSuffix.size()) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - kSuffix.size());
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const char c = stem[i];
        const bool fits = (i == 8 || (i == kStampLength && stem.size() > kStampLength))
                              ? c == '-'
                              : (c >= '0' && c <= '9');
        if (!fits) {
            return false;
        }
    }
    return true;
}

std::string startedOf(const std::string& name) {
    // YYYYMMDD-HHMMSS
    return name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2) + " " +
           name.substr(9, 2) + ":" + name.substr(11, 2);
}

void makeFolder(const std::string& path, const std::string& dir) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        throw SessionProblem("cannot open the lobby " + dir + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw SessionProblem("cannot open the lobby " + dir + ": " + path + " is not a folder");
    }
}

// The games in one player's folder, the newest first.
std::vector<LobbyGame> gamesIn(const std::string& folder, const std::string& player) {
    std::vector<LobbyGame> games;
    std::error_code problem;
    for (const auto& entry : fs::directory_iterator(folder, problem)) {
        const std::string name = entry.path().filename().string();
        if (gameFileName(name) && entry.is_regular_file(problem)) {
            games.push_back(
                {.player = player, .path = entry.path().string(), .started = startedOf(name)});
        }
    }
    std::sort(games.begin(), games.end(),
              [](const LobbyGame& a, const LobbyGame& b) { return a.path > b.path; });
    return games;
}

}  // namespace

LobbyFolder::LobbyFolder(const std::string& dir, const std::string& player)
    : players_(dir + "/players"), player_(player) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        throw SessionProblem("cannot open the lobby " + dir + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        throw SessionProblem("cannot open the lobby " + dir + ": it is not a folder");
    }
    makeFolder(players_, dir);
    makeFolder(players_ + "/" + player_, dir);
}

std::string LobbyFolder::newGame() const {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = players_ + "/" + player_ + "/" + stamp;
    std::string path = base + std::string(kSuffix);
    for (int again = 2; fs::exists(path); ++again) {
        path = base + "-" + std::to_string(again) + std::string(kSuffix);
    }
    return path;
}

std::vector<LobbyGame> LobbyFolder::ownGames() const {
    std::vector<LobbyGame> games = gamesIn(players_ + "/" + player_, player_);
    std::erase_if(games,
                  [](const LobbyGame& game) { return RecordingFile::isBeingRecorded(game.path); });
    return games;
}

std::vector<LobbyGame> LobbyFolder::gamesInProgress() const {
    std::vector<LobbyGame> playing;
    std::error_code problem;
    for (const auto& entry : fs::directory_iterator(players_, problem)) {
        const std::string name = entry.path().filename().string();
        if (!acceptablePlayerName(name) || !entry.is_directory(problem) ||
            entry.is_symlink(problem)) {
            continue;
        }
        for (LobbyGame& game : gamesIn(entry.path().string(), name)) {
            if (RecordingFile::isBeingPlayed(game.path)) {
                playing.push_back(std::move(game));
            }
        }
    }
    std::sort(playing.begin(), playing.end(),
              [](const LobbyGame& a, const LobbyGame& b) { return a.started > b.started; });
    return playing;
}

}  // namespace wyrm
