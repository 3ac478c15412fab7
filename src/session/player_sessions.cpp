/*
 * Finds a place for one more lobby of a player by trying the lock files 1 to `most` in turn. With
 * place 1 held and `most` 3, the second file is tried next; with all held, or `most` 0, the result
 * is nothing. The files are left on the disk, since the lock and not the file marks a place as
 * held.
 */
#include "session/player_sessions.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "recording/file/file_lock.hpp"
#include "session/session.hpp"

namespace wyrm {

std::optional<PlayerSession> PlayerSession::take(const std::string& folder,
                                                 const std::string& player, unsigned most) {
    for (unsigned place = 1; place <= most; ++place) {
        // A name holds no '.', so no two players' places share a file.
        std::string path = folder;
        path.append("/").append(player).append(".").append(std::to_string(place)).append(".lock");
        // O_CLOEXEC keeps a program executed later from inheriting the descriptor, and O_NOFOLLOW
        // makes a link at this path fail.
        Descriptor lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!lock.isOpen()) {
            throw SessionProblem("cannot open the lobby: " + path + ": " + std::strerror(errno));
        }
        switch (lockForRecording(lock.get())) {
            case LockTaken::Taken:
                return PlayerSession(std::move(lock));
            case LockTaken::HeldElsewhere:
                break;
            case LockTaken::Failed:
                throw SessionProblem("cannot open the lobby: " + path + ": " +
                                     std::strerror(errno));
        }
    }
    return std::nullopt;
}

}  // namespace wyrm
