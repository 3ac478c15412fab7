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
    Lobby(const std::string& dir, const std::string& player)
        : folder_(dir, player), player_(player) {}

    SessionEnd play(Terminal& terminal) override {
        Console console(terminal);
        try {
            // Made only now: a lobby refused its terminal leaves no trace.
            folder_.make();
        } catch (const SessionProblem& problem) {
            return SessionEnd::failed(problem.what());
        }
        try {
            for (;;) {
                drawMenu(console);
                const Choice choice = choiceOf(console.pollKey());
                notice_.clear();
                std::unique_ptr<SessionMode> mode;
                switch (choice) {
                    case Choice::NewGame:
                        mode = prepared([&] { return liveGame(newGameOptions()); });
                        break;
                    case Choice::Continue:
                        mode = unfinishedGame();
                        break;
                    case Choice::Watch:
                        mode = chosen(console, " Games in progress", folder_.gamesInProgress(),
                                      " Nobody is playing right now.", followedReplay);
                        break;
                    case Choice::Replay:
                        mode = chosen(console, " Your games", folder_.ownGames(),
                                      " You have no games to replay yet.", watchedReplay);
                        break;
                    case Choice::Leave:
                        return {};
                    case Choice::None:
                        break;
                }
                if (!mode) {
                    continue;
                }
                SessionEnd end = mode->play(terminal);
                // A hang-up or a termination ends the lobby with the game.
                if (end.status > 1 || (end.status == 1 && end.problem.empty())) {
                    return end;
                }
                notice_ = end.problem;
            }
        } catch (const Interrupted&) {
            return {};
        } catch (const InputClosed&) {
            return ended(1);
        } catch (const EndRequested& request) {
            return ended(128 + request.signal());
        }
    }

  private:
    PlayOptions newGameOptions() const {
        PlayOptions options;
        options.recordTo = folder_.newGame();
        return options;
    }

    template <typename Make>
    std::unique_ptr<SessionMode> prepared(Make make) {
        try {
            return make();
        } catch (const SessionProblem& problem) {
            notice_ = problem.what();
            return nullptr;
        }
    }

    // The newest of the player's games that can be continued.
    std::unique_ptr<SessionMode> unfinishedGame() {
        constexpr std::size_t kLooked = 5;
        const std::vector<LobbyGame> games = folder_.ownGames();
        for (std::size_t i = 0; i < games.size() && i < kLooked; ++i) {
            try {
                return resumedGame(games[i].path);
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
        const std::string& path = games[static_cast<std::size_t>(key[0] - '1')].path;
        return prepared([&] { return make(path); });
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
    std::string notice_;
};

}  // namespace

std::unique_ptr<SessionMode> lobby(const std::string& dir, const std::string& player) {
    return std::make_unique<Lobby>(dir, player);
}

}  // namespace wyrm
