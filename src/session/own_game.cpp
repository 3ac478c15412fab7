// The player's own game, kept in the state folder (--keep [--new]): the
// newest unfinished kept game gone on with, or a new one recorded there.
// A folder that cannot keep it never keeps the player from playing.
#include <sys/stat.h>

#include "session/kept_row.hpp"
#include "session/session_modes.hpp"
#include "session/session_support.hpp"
#include "session/state_folder.hpp"
#include "session/unfinished_game.hpp"
#include "store/game_files.hpp"

namespace wyrm {

namespace {

// Stands in front of another mode: the constructor picks the one that plays, and play and abandon
// pass on to it. A StoreProblem or SessionProblem on the way there leads to playUnkept, so the
// player gets an unkept game instead of an error.
class OwnGame : public SessionMode {
  public:
    explicit OwnGame(const PlayOptions& options) : program_(options.program) {
        try {
            const auto folder = stateFolder();
            if (!folder) {
                throw StoreProblem("cannot keep the game: there is no home folder to keep it in");
            }
            makeStateFolder(*folder);
            store_ = GameStore::open(*folder, StoreLayout::Own);
            store_->catchUp("");
            if (!options.keepNew) {
                UnfinishedGame unfinished = newestUnfinished(store_, "", false, program_);
                mode_ = std::move(unfinished.mode);
                kept_ = std::move(unfinished.kept);
            }
            // There is no mode yet when keepNew skipped the search, or when the search gave none.
            if (!mode_) {
                mode_ = newKeptGame(store_, "", options, std::nullopt, kept_);
            }
        } catch (const StoreProblem& problem) {
            playUnkept(options, problem.what());
        } catch (const SessionProblem& problem) {
            playUnkept(options, problem.what());
        }
    }

    SessionEnd play(Terminal& terminal) override {
        SessionEnd end = mode_->play(terminal);
        // The hint names --keep only when that would come back to this very game; otherwise the
        // mode's own notice stands.
        if (!end.notice.empty() && keptNewest()) {
            end.notice = "to go on with this game: " + shellWord(program_) + " --keep";
        }
        // The session's own problem goes first. unkept_ is empty for a kept game, so such an end
        // stays without a problem.
        if (end.problem.empty()) {
            end.problem = unkept_;
        }
        return end;
    }

    void abandon() override { mode_->abandon(); }

  private:
    // Drops the store, so that keptNewest answers false, and holds the reason back for play to
    // report at the end.
    void playUnkept(const PlayOptions& options, const std::string& why) {
        unkept_ = why + "; the game was played without being kept";
        store_.reset();
        kept_.reset();
        PlayOptions bare = options;
        bare.recordTo.reset();
        mode_ = liveGame(bare);
    }

    // Whether --keep goes on with this game next.
    bool keptNewest() {
        if (!store_) {
            return false;
        }
        // Games are compared by file name. A store that fails here costs only the hint, not the
        // session's end.
        try {
            const std::vector<KeptGame> newest =
                store_->index().unfinishedOf("", {.from = 0, .count = 1});
            return !newest.empty() && kept_ && newest.front().file == kept_->game().file;
        } catch (const StoreProblem&) {
            return false;
        }
    }

    std::string program_;
    std::shared_ptr<GameStore> store_;
    std::shared_ptr<KeptRow> kept_;
    std::unique_ptr<SessionMode> mode_;
    std::string unkept_;
};

}  // namespace

// Gives a row only when the file's name reads as a game's and the file lies directly in the state
// folder; null otherwise.
std::shared_ptr<KeptRow> ownKeptRow(const std::string& path) {
    const auto folder = stateFolder();
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!folder || !readGameName(name)) {
        return nullptr;
    }
    // The slash is kept, so a file in the root gives "/" rather than an empty path.
    const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat inFolder {};
    struct stat kept {};
    // Device and inode are compared, not the text, so a relative path or a link to the folder
    // matches too.
    if (::stat(parent.c_str(), &inFolder) != 0 || ::stat(folder->c_str(), &kept) != 0 ||
        inFolder.st_dev != kept.st_dev || inFolder.st_ino != kept.st_ino) {
        return nullptr;
    }
    try {
        std::shared_ptr<GameStore> store = GameStore::open(*folder, StoreLayout::Own);
        // A recording the index does not list starts from an empty row; its name then supplies the
        // file and the start.
        KeptGame game = store->index().find(name).value_or(KeptGame{});
        game.file = name;
        if (const auto read = readGameName(name)) {
            game.started = read->started;
            game.startedAgain = read->again;
        }
        return std::make_shared<KeptRow>(store, game);
    } catch (const StoreProblem&) {
        return nullptr;  // resumed all the same; the index finds it again later
    }
}

std::unique_ptr<SessionMode> keptGame(const PlayOptions& options) {
    return std::make_unique<OwnGame>(options);
}

}  // namespace wyrm
