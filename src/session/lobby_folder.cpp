/*
 * Checks the lobby's folder and makes the folders a player needs in it. The constructor only
 * looks, so a bad path fails before anything is created; make() then creates what is missing. Both
 * report failure as a SessionProblem naming the lobby.
 */
#include "session/lobby_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "recording/file/recording_file.hpp"
#include "session/session.hpp"

namespace wyrm {

namespace {

void makeFolder(const std::string& path, const std::string& dir) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        throw SessionProblem("cannot open the lobby " + dir + ": " + std::strerror(errno));
    }
    struct stat info {};
    // lstat does not follow links, so a link at this path, which mkdir reports as EEXIST, is
    // turned down too.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw SessionProblem("cannot open the lobby " + dir + ": " + path + " is not a folder");
    }
}

}  // namespace

LobbyFolder::LobbyFolder(const std::string& dir, const std::string& player)
    : dir_(dir), players_(dir + "/players"), player_(player) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        throw SessionProblem("cannot open the lobby " + dir + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        throw SessionProblem("cannot open the lobby " + dir + ": it is not a folder");
    }
}

void LobbyFolder::make() const {
    // mkdir makes one level only, so the players' folder comes before the player's own.
    makeFolder(players_, dir_);
    makeFolder(players_ + "/" + player_, dir_);
    makeFolder(sessionsFolder(), dir_);
}

bool offeredToWatch(const std::string& path) {
    return !RecordingFile::isBeingContinued(path);
}

}  // namespace wyrm
