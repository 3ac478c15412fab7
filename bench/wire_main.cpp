// Drives the real game on a pseudo-terminal and measures what it costs the
// terminal link and the processor: start-up time, idle CPU at a wait, and
// the bytes written for the title, a redraw, a move and a combat turn.
//
// Usage: wyrmdelve_wire PATH-TO-GAME, or wyrmdelve_wire --check to check
// the terminal model against the game's own curses backend.
// Prints rows of a Markdown table (figure, measured, goal, naive full
// repaint, verdict). A scenario whose screen the game does not reach
// yet shows "n/a (not reachable yet)".
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/curses/curses_terminal.hpp"
#include "pty_session.hpp"

namespace {

using namespace std::chrono_literals;
using bench::PtySession;
using bench::VtScreen;
using Ms = std::chrono::milliseconds;

constexpr Ms kQuiet = 300ms;  // no output for this long: the game waits for a key
constexpr Ms kStepLimit = 5s;
constexpr auto kIdle = 5s;

std::function<bool(const VtScreen&)> shows(std::string text) {
    return [text = std::move(text)](const VtScreen& s) { return s.contains(text); };
}

// Every cell on its own: a cursor position, both colours and the character.
std::size_t naiveRepaintBytes(const VtScreen& screen) {
    std::size_t total = 0;
    for (int r = 0; r < VtScreen::kRows; ++r) {
        for (int c = 0; c < VtScreen::kColumns; ++c) {
            const VtScreen::Cell& cell = screen.at(r, c);
            const int fg = cell.fg < 0 ? 7 : cell.fg;
            const int bg = cell.bg < 0 ? 0 : cell.bg;
            const char32_t ch = cell.filledBlock() ? U'\u2588' : cell.ch;  // as the glyph
            const std::string text = "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) +
                                     "H\x1b[38;5;" + std::to_string(fg) + "m\x1b[48;5;" +
                                     std::to_string(bg) + "m";
            total += text.size() + bench::utf8Length(ch);
        }
    }
    return total;
}

// What the game's own curses backend writes to paint the frame once onto a
// blank terminal: a fresh terminal that is opened, shown the frame and
// closed, less one that is only opened and closed.
std::size_t paintOnceBytes(const wyrm::Frame& frame) {
    auto measure = [](const std::function<void()>& body) {
        PtySession session = PtySession::run(body);
        session.drain(10s);
        session.finish();
        return session.bytes();
    };
    const std::size_t bare = measure([] {
        wyrm::CursesTerminal terminal;
        terminal.close();
    });
    const std::size_t painted = measure([&frame] {
        wyrm::CursesTerminal terminal;
        terminal.present(frame);
        terminal.close();
    });
    return painted > bare ? painted - bare : 0;
}

struct Row {
    std::string figure;
    std::string measured;
    std::string goal;
    std::string reference;  // the naive full repaint, and the ratio to it
    std::string verdict;
};

std::vector<Row> rows;

void notReachable(const std::string& figure, const std::string& goal) {
    rows.push_back({figure, "n/a (not reachable yet)", goal, "", ""});
}

std::string withRatio(std::size_t bytes, std::size_t naive) {
    char text[96];
    std::snprintf(text, sizeof text, "%zu B (measured is %.1f%%)", naive,
                  100.0 * static_cast<double>(bytes) / static_cast<double>(naive));
    return text;
}

void bytesRow(const std::string& figure, std::size_t bytes, std::optional<std::size_t> limit,
              const std::string& goalText, const VtScreen& screen) {
    std::string verdict = "no goal";
    std::string goal = goalText;
    if (limit) {
        goal += " (" + std::to_string(*limit) + " B)";
        verdict = bytes <= *limit ? "met" : "NOT MET";
    }
    rows.push_back({figure, std::to_string(bytes) + " B", goal,
                    withRatio(bytes, naiveRepaintBytes(screen)), verdict});
}

void idleRow(PtySession& game, const std::string& where) {
    const double before = game.cpuSeconds();
    const std::size_t bytesBefore = game.bytes();
    const auto start = PtySession::Clock::now();
    game.settle(kIdle, kIdle);
    std::this_thread::sleep_until(start + kIdle);
    const double seconds = std::chrono::duration<double>(PtySession::Clock::now() - start).count();
    const double used = game.cpuSeconds() - before;
    const double percent = 100.0 * used / seconds;
    char text[96];
    std::snprintf(text, sizeof text, "%.3f%% of a core (%.1f ms CPU in %.1f s, %zu B written)",
                  percent, used * 1e3, seconds, game.bytes() - bytesBefore);
    rows.push_back({"idle CPU, waiting at " + where, text, "below 1% of one core", "",
                    percent < 1.0 ? "met" : "NOT MET"});
}

// Answers whatever the game asks on its way to the town: the title's space
// bar, the name, keep the rolls, the first class, and every pause.
bool advanceTo(PtySession& game, const std::function<bool(const VtScreen&)>& target, Ms limit) {
    const auto end = PtySession::Clock::now() + limit;
    bool named = false;
    while (PtySession::Clock::now() < end) {
        game.settle(kQuiet, kStepLimit);
        const VtScreen& s = game.screen();
        if (std::getenv("WYRMDELVE_BENCH_DEBUG") != nullptr) {
            for (int r = 0; r < VtScreen::kRows; ++r) {
                std::fprintf(stderr, "%2d|%s|\n", r + 1, s.rowText(r).c_str());
            }
        }
        if (target(s)) {
            return true;
        }
        if (game.closed()) {
            return false;
        }
        if (!named && s.contains("Enter your name adventurer:")) {
            game.send("Bench\r");
            named = true;
        } else if (s.contains("[K]eep")) {
            game.send("K");
        } else if (s.contains("Choose your character's class:")) {
            game.send("1");
        } else if (s.contains("[space bar]") || s.contains(" Press [SPACE].")) {
            game.send(" ");
        } else if (s.contains(" Press [ENTER].")) {
            game.send("\r");
        }
    }
    return false;
}

double millisecondsSince(PtySession::Clock::time_point start,
                         std::optional<PtySession::Clock::time_point> then) {
    return then ? std::chrono::duration<double, std::milli>(*then - start).count() : -1.0;
}

void startUpRows(const PtySession& game) {
    char text[64];
    const double firstByte = millisecondsSince(game.started(), game.firstByte());
    const double firstVisible = millisecondsSince(game.started(), game.firstVisible());
    std::snprintf(text, sizeof text, "%.1f ms", firstByte);
    rows.push_back({"start-up: exec to the first byte on the terminal", text, "", "", "no goal"});
    std::snprintf(text, sizeof text, "%.1f ms", firstVisible);
    rows.push_back({"start-up: exec to the first visible text", text, "", "", "no goal"});
}

void titleRows(PtySession& game) {
    const bool title = game.waitFor(
        [](const VtScreen& s) {
            return s.contains("[space bar]") || s.contains("Enter your name adventurer:");
        },
        kQuiet, 20s);
    if (!title || !game.screen().contains("[space bar]")) {
        notReachable("the whole title drawing", "at most 2x painting it once");
        return;
    }
    const std::size_t once = paintOnceBytes(game.screen().frame());
    bytesRow("the whole title drawing", game.bytes(), 2 * once,
             "at most 2x painting it once (once: " + std::to_string(once) + " B)", game.screen());
}

void combatRows(PtySession& game) {
    const std::string figure = "one combat turn (A, until the next wait)";
    const bool atStairs =
        advanceTo(game, shows(" * North Square *"), 1s) &&
        (game.send("N"), game.waitFor(shows(" * City Dungeon *"), kQuiet, kStepLimit)) &&
        (game.send("N"), advanceTo(game, shows(" (S,D,I,L,H-help)"), 10s)) &&
        (game.send("D"), game.settle(kQuiet, kStepLimit), true);
    if (!atStairs) {
        notReachable(figure, "");
        return;
    }
    for (int tries = 0; tries < 300 && !game.screen().contains(" attacks!"); ++tries) {
        if (game.closed()) {
            break;
        }
        game.send("L");
        game.settle(kQuiet, kStepLimit);
    }
    if (!game.screen().contains(" attacks!")) {
        notReachable(figure, "");
        return;
    }
    game.send("\r");
    if (!game.waitFor(shows(" Enter your combat command (A,F,U,C,I,H-Help)?"), kQuiet,
                      kStepLimit)) {
        notReachable(figure, "");
        return;
    }
    const std::size_t before = game.bytes();
    game.send("A");
    game.settle(kQuiet, kStepLimit);
    const std::size_t turn = game.bytes() - before;
    const bool waits = game.screen().contains(" Press [ENTER].") ||
                       game.screen().contains(" Enter your combat command");
    bytesRow(figure + (waits ? "" : " [no pause seen]"), turn, std::nullopt,
             "none (once: " + std::to_string(paintOnceBytes(game.screen().frame())) + " B)",
             game.screen());
}

void townRows(PtySession& game) {
    if (!advanceTo(game, shows(" * Town Square *"), 30s)) {
        notReachable("idle CPU, waiting at the Town Square", "below 1% of one core");
        notReachable("L at the Town Square", "at most 100 B");
        notReachable("move: Town Square N to North Square", "at most painting it once");
        notReachable("one combat turn (A, until the next wait)", "");
        return;
    }
    idleRow(game, "the Town Square");

    std::size_t before = game.bytes();
    game.send("L");
    game.settle(kQuiet, kStepLimit);
    bytesRow("L at the Town Square", game.bytes() - before, 100, "at most 100 B", game.screen());

    before = game.bytes();
    game.send("N");
    if (!game.waitFor(shows(" * North Square *"), kQuiet, kStepLimit)) {
        notReachable("move: Town Square N to North Square", "at most painting it once");
        notReachable("one combat turn (A, until the next wait)", "");
        return;
    }
    const std::size_t move = game.bytes() - before;
    const std::size_t once = paintOnceBytes(game.screen().frame());
    bytesRow("move: Town Square N to North Square", move, once, "at most painting it once",
             game.screen());
    combatRows(game);
}

// A frame with every colour, the block characters, runs of one character
// and coloured blanks; the second one is the first scrolled up by a row
// with a few cells changed, as the title's last line does.
std::pair<wyrm::Frame, wyrm::Frame> checkFrames() {
    wyrm::Frame first{};
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245U + 12345U;
        return (state >> 16) & 0x7FFFU;
    };
    constexpr std::array<std::uint8_t, 8> kChars{'A', 'z', ' ', '#', 176, 178, 197, 219};
    for (std::size_t r = 0; r < 24; ++r) {
        for (std::size_t c = 0; c < 80;) {
            const auto run = static_cast<std::size_t>(1 + next() % 12);
            const wyrm::Cell cell{
                .ch = kChars[next() % kChars.size()],
                .fg = static_cast<std::uint8_t>(next() % 16),
                .bg = static_cast<std::uint8_t>(next() % 3 == 0 ? next() % 8 : 0)};
            for (std::size_t i = 0; i < run && c < 80; ++i, ++c) {
                first.cells[r][c] = cell;
            }
        }
    }
    wyrm::Frame second = first;
    for (std::size_t r = 0; r < 23; ++r) {
        second.cells[r] = first.cells[r + 1];
    }
    second.cells[23] = {};
    second.cells[10][40] = wyrm::Cell{.ch = 'Q', .fg = 14, .bg = 6};
    return {first, second};
}

// Shows frames through the game's curses backend and checks that the
// terminal model reads them back exactly; the byte counts rely on it.
int selfCheck() {
    const auto [first, second] = checkFrames();
    int failures = 0;
    for (const wyrm::Frame* expected : {&first, &second}) {
        PtySession session = PtySession::run([&first, &second, expected] {
            wyrm::CursesTerminal terminal;
            terminal.present(first);
            if (expected == &second) {
                terminal.present(second);
            }
            std::this_thread::sleep_for(2s);
            terminal.close();
        });
        session.settle(500ms, 10s);
        const wyrm::Frame seen = session.screen().frame();
        int wrong = 0;
        for (std::size_t r = 0; r < 25; ++r) {
            for (std::size_t c = 0; c < 80; ++c) {
                // A blank's foreground cannot be seen; the backend may draw it
                // in any colour.
                const wyrm::Cell& got = seen.cells[r][c];
                const wyrm::Cell& want = expected->cells[r][c];
                if (got.ch != want.ch || got.bg != want.bg ||
                    (want.ch != ' ' && got.fg != want.fg)) {
                    ++wrong;
                }
            }
        }
        std::printf("terminal model check %s: %d cells differ (%zu bytes read)\n",
                    expected == &first ? "(one frame)" : "(an update)", wrong, session.bytes());
        failures += wrong;
        session.finish();
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--check") {
        return selfCheck();
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH-TO-GAME\n", argv[0]);
        return 2;
    }
    PtySession game = PtySession::exec(argv[1]);
    titleRows(game);
    startUpRows(game);
    const VtScreen& first = game.screen();
    const std::string where = first.contains("[space bar]")                   ? "the title"
                              : first.contains("Enter your name adventurer:") ? "the name prompt"
                                                                              : "the first screen";
    if (game.closed()) {
        notReachable("idle CPU, waiting at the first screen", "below 1% of one core");
    } else {
        idleRow(game, where);
    }
    townRows(game);
    game.send("Q");
    game.drain(2s);
    game.finish();

    for (const Row& row : rows) {
        std::printf("| %s | %s | %s | %s | %s |\n", row.figure.c_str(), row.measured.c_str(),
                    row.goal.c_str(), row.reference.c_str(), row.verdict.c_str());
    }
    return 0;
}
