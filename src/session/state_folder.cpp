/*
 * Finds the folder for kept games from the environment or the password database, and creates it on
 * request. stateFolder only works out a path and touches no folder; makeStateFolder does the
 * creating and reports failures as StoreProblem.
 */
#include "session/state_folder.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "store/game_index.hpp"

namespace wyrm {

namespace {

// An unset, empty or relative HOME falls through to the user's password entry, held to the same
// absolute path rule.
std::optional<std::string> homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home);
    }
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> stateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/wyrmdelve";
    }
    const auto home = homeFolder();
    if (!home) {
        return std::nullopt;
    }
    return *home + "/.local/state/wyrmdelve";
}

void makeStateFolder(const std::string& folder) {
    // Searching from index 1 skips the root slash. For /a/b the steps are /a and then, with no
    // slash left, the whole path, after which the loop breaks.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            throw StoreProblem("cannot keep games in " + folder + ": " + std::strerror(errno));
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // mkdir also gives EEXIST when a plain file has the name, so the final path is checked to be a
    // folder.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw StoreProblem("cannot keep games in " + folder + ": it is not a folder");
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        throw StoreProblem("cannot keep games in " + folder + ": " + std::strerror(errno));
    }
}

}  // namespace wyrm
