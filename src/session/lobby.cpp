// The lobby a server runs for each player who logs in (--lobby DIR --player
// NAME): a menu in the game's own style that starts the game's other ways of
// running, in this process and on this terminal, and comes back to the
// menu when one ends. It starts no shell and no other program, and names no
// file but the lobby's own (LobbyFolder), and lists the games from the
// lobby's store, a page at a time, so a key costs the same however many
// games are kept.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_key.hpp"
#include "console/console.hpp"
#include "session/command_line.hpp"
#include "session/kept_row.hpp"
#include "session/lobby_folder.hpp"
#include "session/lobby_log.hpp"
#include "session/lobby_settings.hpp"
#include "session/lobby_store.hpp"
#include "session/player_sessions.hpp"
#include "session/player_share.hpp"
#include "session/session_modes.hpp"
#include "session/unfinished_game.hpp"
#include "state/separator.hpp"
#include "store/game_files.hpp"

namespace wyrm {

namespace {

// The town's colours: the title, the separators, the text and the menu.
constexpr int kTitleColor = 10;
constexpr int kSeparatorColor = 5;
constexpr int kTextColor = 2;
constexpr int kMenuColor = 3;
constexpr int kNoticeColor = 12;
// A list shows this many games at most, one digit each.
constexpr std::size_t kListed = 9;

enum class Choice { NewGame, Continue, Watch, Replay, Hall, Leave, None };

Choice choiceOf(const std::string& key) {
    switch (commandKey(key)) {
        case 'N':
            return Choice::NewGame;
        case 'C':
            return Choice::Continue;
        case 'W':
            return Choice::Watch;
        case 'R':
            return Choice::Replay;
        case 'H':
            return Choice::Hall;
        case 'L':
            return Choice::Leave;
        default:
            return Choice::None;
    }
}

// A notice as rows of the screen, broken between words where it is longer
// than a row (a refusal names a file and says why): the rows left under the
// menu, above the last.
constexpr std::size_t kNoticeRows = 7;

std::vector<std::string> noticeRows(std::string_view notice) {
    constexpr auto kWidth = static_cast<std::size_t>(kColumns - 1);
    std::vector<std::string> rows;
    while (!notice.empty() && rows.size() < kNoticeRows) {
        std::size_t cut = notice.size();
        if (cut > kWidth) {
            const std::size_t space = notice.rfind(' ', kWidth);
            cut = space != std::string_view::npos && space > 0 ? space : kWidth;
        }
        rows.emplace_back(notice.substr(0, cut));
        notice.remove_prefix(cut);
        if (!notice.empty() && notice.front() == ' ') {
            notice.remove_prefix(1);
        }
    }
    return rows;
}

SessionEnd ended(int status) {
    SessionEnd end;
    end.status = status;
    return end;
}

class Lobby : public SessionMode {
  public:
    Lobby(const LobbySettings& settings, std::shared_ptr<LobbyLog> log)
        : folder_(settings.dir, settings.player),
          dir_(settings.dir),
          player_(settings.player),
          sessionsAtOnce_(settings.sessionsAtOnce),
          log_(std::move(log), settings.player),
          share_(shareIn(settings.dir)) {}

    SessionEnd play(Terminal& terminal) override {
        if (std::optional<SessionEnd> refused = takePlace()) {
            log_.refused(refused->problem);
            return *refused;
        }
        log_.loggedIn();
        for (const std::string& setting : settingsPassedOver(dir_)) {
            log_.passedOver(setting);
        }
        SessionEnd end = menu(terminal);
        log_.left(end);
        return end;
    }

  private:
    // The player's folder and the lobby's index, made or opened only now (a
    // lobby refused its terminal leaves no trace), and a place among the
    // player's sessions; the refusal when there is none.
    std::optional<SessionEnd> takePlace() {
        try {
            folder_.make();
            place_ = PlayerSession::take(folder_.sessionsFolder(), player_, sessionsAtOnce_);
        } catch (const SessionProblem& problem) {
            return SessionEnd::failed(problem.what());
        }
        if (!place_) {
            return SessionEnd::failed(player_ +
                                      " has as many sessions open as a player may have at once (" +
                                      std::to_string(sessionsAtOnce_) + "): leave one first");
        }
        try {
            store_ = openLobbyStore(dir_);
            store_->catchUp(player_);
        } catch (const StoreProblem& problem) {
            return SessionEnd::failed("cannot open the lobby " + dir_ + ": " + problem.what());
        }
        return std::nullopt;
    }

    SessionEnd menu(Terminal& terminal) {
        Console console(terminal);
        try {
            for (;;) {
                drawMenu(console);
                const Choice choice = choiceOf(console.pollKey());
                notice_.clear();
                std::unique_ptr<SessionMode> mode;
                switch (choice) {
                    case Choice::NewGame:
                        mode = prepared([&] { return newGame(); });
                        activity_ = LobbyActivity::Playing;
                        break;
                    case Choice::Continue:
                        mode = unfinishedGame(console);
                        break;
                    case Choice::Watch:
                        mode = chosen(
                            console, " Games in progress",
                            [&](Page page) {
                                std::vector<KeptGame> games = store_->playing(page);
                                std::erase_if(games, [&](const KeptGame& game) {
                                    return !offeredToWatch(store_->pathOf(game));
                                });
                                return games;
                            },
                            " Nobody is playing right now.", watchLine,
                            [&](const KeptGame& game) { return followedReplay(chose(game)); });
                        activity_ = LobbyActivity::Watching;
                        break;
                    case Choice::Replay:
                        mode = chosen(
                            console, " Your games",
                            [&](Page page) { return store_->index().gamesOf(player_, page); },
                            " You have no games to replay yet.", ownLine,
                            [&](const KeptGame& game) { return watchedReplay(chose(game)); });
                        activity_ = LobbyActivity::Replaying;
                        break;
                    case Choice::Hall:
                        mode = chosen(
                            console, " The hall of heroes",
                            [&](Page page) { return store_->hall(page); },
                            " No game has entered the hall of heroes yet.", hallLine,
                            [&](const KeptGame& game) { return watchedReplay(chose(game)); });
                        activity_ = LobbyActivity::Replaying;
                        break;
                    case Choice::Leave:
                        return {};
                    case Choice::None:
                        break;
                }
                if (!mode) {
                    continue;
                }
                log_.begun(activity_, gameOwner_, gamePath_);
                SessionEnd end = mode->play(terminal);
                log_.ended(activity_, gamePath_, end);
                // A hang-up or a termination ends the lobby with the game.
                // The game is continued from the lobby, not by a command
                // line naming the server's files.
                if (end.status > 1 || (end.status == 1 && end.problem.empty())) {
                    end.notice.clear();
                    return end;
                }
                notice_ = end.problem.empty() ? end.note : end.problem;
            }
        } catch (const Interrupted&) {
            return {};
        } catch (const InputClosed&) {
            return ended(1);
        } catch (const EndRequested& request) {
            return ended(128 + request.signal());
        }
    }

    // The game the player chose from a list, as the log names it: its file.
    std::string chose(const KeptGame& game) {
        gameOwner_ = game.player;
        gamePath_ = store_->pathOf(game);
        return gamePath_;
    }

    // The room left in the player's share of the server; throws
    // SessionProblem (the notice) when there is none for a new game.
    std::uint64_t roomLeft(bool forNewGame) {
        if (forNewGame && store_->index().countOf(player_) >= share_.games) {
            throw SessionProblem(" You keep " + std::to_string(share_.games) +
                                 " games, as many as this server keeps for a player.");
        }
        const std::uint64_t used = store_->index().bytesOf(player_);
        if (used >= share_.bytes) {
            throw SessionProblem(
                " Your share of the server's disk is full: ask its keeper to make room.");
        }
        return share_.bytes - used;
    }

    std::unique_ptr<SessionMode> newGame() {
        const std::uint64_t room = roomLeft(true);
        std::shared_ptr<KeptRow> kept;
        auto mode = newKeptGame(store_, player_, PlayOptions{}, room, kept);
        gameOwner_ = player_;
        gamePath_ = kept->path();
        return mode;
    }

    template <typename Make>
    std::unique_ptr<SessionMode> prepared(Make make) {
        try {
            return make();
        } catch (const SessionProblem& problem) {
            notice_ = problem.what();
        } catch (const StoreProblem& problem) {
            notice_ = problem.what();
        }
        log_.refused(notice_);
        return nullptr;
    }

    // The newest of the player's games that can be continued, however many
    // newer ones are over; one that another session of the player's plays
    // is named as such, and may be watched.
    std::unique_ptr<SessionMode> unfinishedGame(Console& console) {
        UnfinishedGame found;
        try {
            found = newestUnfinished(store_, player_, true);
        } catch (const StoreProblem& problem) {
            notice_ = problem.what();
            log_.refused(notice_);
            return nullptr;
        }
        if (found.mode) {
            try {
                found.kept->allowBytes(roomLeft(false));
            } catch (const SessionProblem& problem) {
                notice_ = problem.what();
                log_.refused(notice_);
                return nullptr;
            }
            gameOwner_ = player_;
            gamePath_ = found.kept->path();
            activity_ = LobbyActivity::Continuing;
            return std::move(found.mode);
        }
        if (!found.elsewhere) {
            notice_ = " You have no unfinished game.";
            return nullptr;
        }
        console.clearScreen();
        drawHeading(console, " Continue your unfinished game");
        console.setColor(kMenuColor);
        std::optional<std::string> host;
        try {
            host = store_->index().hostPlaying(found.elsewhere->file);
        } catch (const StoreProblem&) {
            // Named without its host, then.
        }
        console.printLine(host ? " Your game is being played on host " + shownSafely(*host) + "."
                               : std::string(" Your game is being played in another session."));
        console.setColor(kTextColor);
        console.printLine();
        console.printLine(" [W]atch it, or any other key goes back");
        if (commandKey(console.pollKey()) != 'W') {
            return nullptr;
        }
        const std::string path = chose(*found.elsewhere);
        activity_ = LobbyActivity::Watching;
        return prepared([&] { return followedReplay(path); });
    }

    // The hero of a game, as a list names it.
    static std::string heroOf(const KeptGame& game) {
        if (game.hero.empty()) {
            return "a hero not yet made";
        }
        return shownSafely(game.hero) + " the " + game.heroClass + ", level " +
               std::to_string(game.level);
    }
    static std::string watchLine(const KeptGame& game) {
        return game.player + ", since " + startedText(game.started) + " UTC: " + heroOf(game);
    }
    static std::string ownLine(const KeptGame& game) {
        return startedText(game.started) + " UTC: " + heroOf(game) + ", " + stateName(game.state);
    }
    static std::string hallLine(const KeptGame& game) {
        return heroOf(game) + ", " + std::to_string(game.experience) + " experience, " +
               stateName(game.state) + " (" + game.player + ")";
    }

    // A list of games to choose one from by its digit, a page at a time,
    // newest first; N and P turn the pages, any other key goes back to the
    // menu.
    template <typename Rows, typename Line, typename Make>
    std::unique_ptr<SessionMode> chosen(Console& console, std::string_view title, Rows rows,
                                        std::string_view none, Line line, Make make) {
        std::size_t page = 0;
        for (;;) {
            std::vector<KeptGame> games;
            try {
                // One more than a page, to know whether there is a next one.
                games = rows(Page{.from = page * kListed, .count = kListed + 1});
            } catch (const StoreProblem& problem) {
                notice_ = problem.what();
                return nullptr;
            }
            if (games.empty()) {
                if (page == 0) {
                    notice_ = none;
                    return nullptr;
                }
                --page;  // the last page emptied meanwhile
                continue;
            }
            const bool more = games.size() > kListed;
            games.resize(std::min(games.size(), kListed));
            console.clearScreen();
            drawHeading(console, page == 0 ? std::string(title)
                                           : std::string(title) + " (page " +
                                                 std::to_string(page + 1) + ")");
            console.setColor(kMenuColor);
            for (std::size_t i = 0; i < games.size(); ++i) {
                const std::string text = " [" + std::to_string(i + 1) + "] " + line(games[i]);
                console.printLine(text.substr(0, static_cast<std::size_t>(kColumns - 1)));
            }
            console.setColor(kTextColor);
            console.printLine();
            console.printLine(" Which one? (1-" + std::to_string(games.size()) +
                              (more ? ", N next page" : "") +
                              (page > 0 ? ", P previous page" : "") + ", any other key goes back)");
            const std::string key = console.pollKey();
            if (more && commandKey(key) == 'N') {
                ++page;
                continue;
            }
            if (page > 0 && commandKey(key) == 'P') {
                --page;
                continue;
            }
            if (key.size() != 1 || key[0] < '1' || key[0] > static_cast<char>('0' + games.size())) {
                return nullptr;
            }
            const KeptGame& game = games[static_cast<std::size_t>(key[0] - '1')];
            return prepared([&] { return make(game); });
        }
    }

    // The lobby's title and its text between two separators, as a place
    // in the town is headed.
    static void drawBanner(Console& console, std::initializer_list<std::string_view> text) {
        console.setColor(kTitleColor);
        console.locate(1, 29);
        console.printLine(Role::Title, "* The Wyrmdelve Lobby *");
        console.setColor(kSeparatorColor);
        console.printLine(kTownSeparator);
        console.setColor(kTextColor);
        for (const std::string_view line : text) {
            console.printLine(line);
        }
        console.setColor(kSeparatorColor);
        console.printLine(kTownSeparator);
    }

    static void drawHeading(Console& console, std::string_view title) {
        drawBanner(console, {title});
        console.printLine();
    }

    void drawMenu(Console& console) const {
        console.clearScreen();
        const std::string welcome = " Welcome, " + player_ + ".";
        drawBanner(
            console,
            {welcome, " Every game you play here is recorded: you can put it down and pick it up",
             " again later, and others can watch it as you play."});
        console.setColor(kMenuColor);
        console.printLine();
        console.printLine(" [N]ew game");
        console.printLine(" [C]ontinue your unfinished game");
        console.printLine(" [W]atch a game in progress");
        console.printLine(" [R]eplay one of your games");
        console.printLine(" [H]all of heroes");
        console.printLine(" [L]eave");
        console.setColor(kTextColor);
        console.printLine();
        console.printLine(Role::Prompt, " What would you like to do?");
        console.describeKeys(
            "N new game, C continue, W watch, R replay, H hall of heroes, L leave");
        console.printLine(Role::Keys, " (N,C,W,R,H,L)");
        if (!notice_.empty()) {
            console.setColor(kNoticeColor);
            console.printLine();
            for (const std::string& row : noticeRows(notice_)) {
                console.printLine(row);
            }
        }
    }

    LobbyFolder folder_;
    std::string dir_;
    std::string player_;
    unsigned sessionsAtOnce_;
    PlayerLog log_;
    std::optional<PlayerSession> place_;
    std::shared_ptr<GameStore> store_;
    PlayerShare share_;
    std::string notice_;
    LobbyActivity activity_ = LobbyActivity::Playing;
    std::string gameOwner_;  // whose game is played, continued or watched
    std::string gamePath_;   // and its file
};

}  // namespace

std::unique_ptr<SessionMode> lobby(const LobbySettings& settings, std::shared_ptr<LobbyLog> log) {
    return std::make_unique<Lobby>(settings, std::move(log));
}

}  // namespace wyrm
