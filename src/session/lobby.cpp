// The lobby a server runs for each player who logs in (--lobby DIR --player
// NAME): a menu in the game's own style that starts the game's other ways of
// running, in this process and on this terminal, and comes back to the
// menu when one ends. It starts no shell and no other program, and names no
// file but the lobby's own (LobbyFolder).
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "console/command_key.hpp"
#include "console/console.hpp"
#include "session/lobby_folder.hpp"
#include "session/lobby_log.hpp"
#include "session/player_sessions.hpp"
#include "session/session_modes.hpp"
#include "state/separator.hpp"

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

enum class Choice { NewGame, Continue, Watch, Replay, Leave, None };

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
        case 'L':
            return Choice::Leave;
        default:
            return Choice::None;
    }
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
          player_(settings.player),
          sessionsAtOnce_(settings.sessionsAtOnce),
          log_(std::move(log), settings.player) {}

    SessionEnd play(Terminal& terminal) override {
        if (std::optional<SessionEnd> refused = takePlace()) {
            log_.refused(refused->problem);
            return *refused;
        }
        log_.loggedIn();
        SessionEnd end = menu(terminal);
        log_.left(end);
        return end;
    }

  private:
    // The player's folder, made only now (a lobby refused its terminal
    // leaves no trace), and a place among the player's sessions; the
    // refusal when there is none.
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
                        mode = prepared([&] { return liveGame(newGameOptions()); });
                        activity_ = LobbyActivity::Playing;
                        break;
                    case Choice::Continue:
                        mode = unfinishedGame();
                        break;
                    case Choice::Watch:
                        mode = chosen(console, " Games in progress", folder_.gamesInProgress(),
                                      " Nobody is playing right now.", followedReplay);
                        activity_ = LobbyActivity::Watching;
                        break;
                    case Choice::Replay:
                        mode = chosen(console, " Your games", folder_.ownGames(),
                                      " You have no games to replay yet.", watchedReplay);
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
                log_.begun(activity_, game_.player, game_.path);
                SessionEnd end = mode->play(terminal);
                log_.ended(activity_, game_.path, end);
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

    PlayOptions newGameOptions() {
        PlayOptions options;
        options.recordTo = folder_.newGame();
        game_ = {.player = player_, .path = *options.recordTo, .started = {}};
        return options;
    }

    template <typename Make>
    std::unique_ptr<SessionMode> prepared(Make make) {
        try {
            return make();
        } catch (const SessionProblem& problem) {
            notice_ = problem.what();
            log_.refused(notice_);
            return nullptr;
        }
    }

    // The newest of the player's games that can be continued.
    std::unique_ptr<SessionMode> unfinishedGame() {
        constexpr std::size_t kLooked = 5;
        const std::vector<LobbyGame> games = folder_.ownGames();
        for (std::size_t i = 0; i < games.size() && i < kLooked; ++i) {
            try {
                std::unique_ptr<SessionMode> mode = resumedGame(games[i].path);
                game_ = games[i];
                activity_ = LobbyActivity::Continuing;
                return mode;
            } catch (const SessionProblem&) {
                // Over, or not a game to go on with: the next one.
            }
        }
        notice_ = " You have no unfinished game.";
        return nullptr;
    }

    // A list of games to choose one from, by its digit; any other key goes
    // back to the menu.
    template <typename Make>
    std::unique_ptr<SessionMode> chosen(Console& console, std::string_view title,
                                        const std::vector<LobbyGame>& games, std::string_view none,
                                        Make make) {
        if (games.empty()) {
            notice_ = none;
            return nullptr;
        }
        console.clearScreen();
        drawHeading(console, title);
        console.setColor(kMenuColor);
        const std::size_t shown = std::min(games.size(), kListed);
        for (std::size_t i = 0; i < shown; ++i) {
            std::string line = " [" + std::to_string(i + 1) + "] " + games[i].player + ", since " +
                               games[i].started + " UTC";
            console.printLine(line);
        }
        console.setColor(kTextColor);
        console.printLine();
        console.printLine(" Which one? (1-" + std::to_string(shown) + ", any other key goes back)");
        const std::string key = console.pollKey();
        if (key.size() != 1 || key[0] < '1' || key[0] > static_cast<char>('0' + shown)) {
            return nullptr;
        }
        game_ = games[static_cast<std::size_t>(key[0] - '1')];
        return prepared([&] { return make(game_.path); });
    }

    // The lobby's title and its text between two separators, as a place
    // in the town is headed.
    static void drawBanner(Console& console, std::initializer_list<std::string_view> text) {
        console.setColor(kTitleColor);
        console.locate(1, 29);
        console.printLine("* The Wyrmdelve Lobby *");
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
        console.printLine(" [L]eave");
        console.setColor(kTextColor);
        console.printLine();
        console.printLine(" What would you like to do?");
        console.printLine(" (N,C,W,R,L)");
        if (!notice_.empty()) {
            console.setColor(kNoticeColor);
            console.printLine();
            console.printLine(notice_.substr(0, static_cast<std::size_t>(kColumns - 1)));
        }
    }

    LobbyFolder folder_;
    std::string player_;
    unsigned sessionsAtOnce_;
    PlayerLog log_;
    std::optional<PlayerSession> place_;
    std::string notice_;
    LobbyActivity activity_ = LobbyActivity::Playing;
    LobbyGame game_;  // the game played, continued or watched
};

}  // namespace

std::unique_ptr<SessionMode> lobby(const LobbySettings& settings, std::shared_ptr<LobbyLog> log) {
    return std::make_unique<Lobby>(settings, std::move(log));
}

}  // namespace wyrm
