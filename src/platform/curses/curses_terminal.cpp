#include "platform/curses/curses_terminal.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/cp437.hpp"
#include "platform/curses/curses_terminfo.hpp"
#include "platform/ending_notice.hpp"
#include "platform/key_decoder.hpp"
#include "platform/posix/blocking_streams.hpp"
#include "platform/posix/signal_answers.hpp"
#include "platform/posix/signal_watch.hpp"
#include "platform/size_notice.hpp"
#include "platform/terminal_colors.hpp"

// Last: term.h defines capability names such as "lines" and "columns" as macros.
#include <curses.h>
#include <term.h>

namespace wyrm {

namespace {
using Clock = std::chrono::steady_clock;

// The most curses is told of the terminal's size. The game draws 80x25
// whatever the size, and curses keeps every cell of the screen it knows,
// several times over: a terminal that claims 10000x10000 would cost
// gigabytes, and beyond 32767 curses' own sizes overflow. The cells past
// these bounds are never drawn either way.
constexpr int kLargestColumns = 4 * kColumns;
constexpr int kLargestRows = 4 * kRows;
}  // namespace

struct CursesTerminal::State : SignalAnswers {
    SignalWatch signals;
    termios shellModes{};
    BlockingStreams streams;
    SCREEN* screen = nullptr;
    bool open = false;
    bool unicode = false;
    bool sixteenColors = false;
    bool directColor = false;  // colour numbers are RGB values (see directColorFor)
    bool dimShows = true;      // dim can go with colours (see terminalColorFor)
    bool colors = false;
    // A blank in reverse video shows as a cell of its colour (see drawCell).
    bool reverseFills = false;
    KeyDecoder decoder;
    Clock::time_point lastByte{};
    Frame wanted{};              // the game's screen, as last presented
    std::optional<Frame> shown;  // what was drawn of it (see asDrawn)
    bool noticeShown = false;

    [[nodiscard]] bool tooSmall() const { return !fitsTheGame(COLS, LINES); }

    // The attributes a terminal names as unable to go with colours (its
    // "ncv"), by their bits there.
    enum NoColorWith { kReverseWithoutColor = 4, kDimWithoutColor = 16 };
    static bool cannotShowWithColors(NoColorWith attribute) {
        const int noColorWith = tigetnum("ncv");
        return noColorWith >= 0 && (noColorWith & attribute) != 0;
    }

    short pairFor(const Cell& cell) const {
        if (!colors) {
            return 0;
        }
        if (sixteenColors) {
            return static_cast<short>(1 + cell.fg * 8 + (cell.bg & 7));
        }
        // 63 pairs cover every dark foreground on every background; black on
        // black, which shows nothing, is drawn as a blank in the pair of
        // light grey on black. Dark grey drawn as bold black on black needs
        // the 64th: pair 0, made black on black for it.
        const int fg = (cell.fg == 8 ? (dimShows ? 7 : 0) : cell.fg & 7);
        const int index = fg * 8 + (cell.bg & 7);
        if (index == 0) {
            return static_cast<short>(cell.fg == 8 ? 0 : 7 * 8);
        }
        return static_cast<short>(index);
    }

    // The number the terminal is sent for one of the sixteen ANSI colours.
    [[nodiscard]] int colorNumber(short ansi) const {
        return directColor ? directColorFor(ansi) : ansi;
    }

    void initPair(short pair, const TerminalColor& color) const {
        init_extended_pair(pair, colorNumber(color.foreground), colorNumber(color.background));
    }

    void initColors() {
        if (has_colors() == FALSE) {
            return;
        }
        start_color();
        colors = true;
        sixteenColors = COLORS >= 16 && COLOR_PAIRS > 128;
        // Direct-colour descriptions (xterm-direct, konsole-direct) give
        // 2^24 colours: every RGB value is a colour number.
        directColor = sixteenColors && COLORS >= (1 << 24);
        // A terminal without dim at all keeps light grey (asking for dim
        // costs nothing there), since its bold may not brighten black.
        dimShows = !isCapability(tigetstr("dim")) || !cannotShowWithColors(kDimWithoutColor);
        if (!sixteenColors && !dimShows) {
            assume_default_colors(COLOR_BLACK, COLOR_BLACK);
        }
        for (int fg = 0; fg < (sixteenColors ? 16 : 8); ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                const Cell cell{.ch = ' ',
                                .fg = static_cast<std::uint8_t>(fg),
                                .bg = static_cast<std::uint8_t>(bg)};
                const short pair = pairFor(cell);
                if (pair == 0 || (!sixteenColors && fg == 0 && bg == 0)) {
                    continue;
                }
                const TerminalColor color =
                    terminalColorFor(cell.fg, cell.bg, sixteenColors, dimShows);
                initPair(pair, color);
            }
        }
    }

    // The foreground of a blank cannot be seen, and screens are cleared in
    // whatever colour is current. So a blank is drawn in the colour of the
    // text before it on its row: rows that look alike are drawn alike (a
    // redraw that changes nothing visible sends nothing), and a row of text
    // goes out in long runs of one colour.
    static Frame asDrawn(const Frame& frame) {
        Frame drawn = frame;
        for (auto& row : drawn.cells) {
            std::uint8_t textColor = 7;
            for (Cell& cell : row) {
                if (cell.ch == ' ') {
                    cell.fg = textColor;
                } else {
                    textColor = cell.fg;
                }
            }
        }
        return drawn;
    }

    [[nodiscard]] bool reverseShowsColors() const {
        return (termattrs() & A_REVERSE) != 0 &&
               (!colors || !cannotShowWithColors(kReverseWithoutColor));
    }

    void drawCell(int r, int c, const Cell& cell) {
        wchar_t text[2] = {L' ', L'\0'};
        attr_t attributes = A_NORMAL;
        const TerminalColor color = terminalColorFor(cell.fg, cell.bg, sixteenColors, dimShows);
        if (colors) {
            attributes |= color.bold ? A_BOLD : A_NORMAL;
            attributes |= color.dim ? A_DIM : A_NORMAL;
        } else if (cell.fg >= 8) {
            attributes |= A_BOLD;
        }
        const bool invisible = colors && !sixteenColors && cell.fg == 0 && cell.bg == 0;
        // Many fonts draw the full block shorter than the cell, which leaves a
        // seam between rows of blocks; a blank in reverse video fills the
        // whole cell with the block's colour. A colour that needs bold or dim
        // keeps the glyph: terminals brighten or dim the glyph, not reliably
        // the background that reverse video makes of it.
        const bool solid =
            reverseFills && cell.ch == cp437::kFullBlock && (attributes & (A_BOLD | A_DIM)) == 0;
        if (invisible) {
            attributes = A_NORMAL;
        } else if (solid) {
            attributes |= A_REVERSE;
        } else if (unicode) {
            text[0] = static_cast<wchar_t>(unicodeFor(cell.ch));
        } else {
            text[0] = static_cast<wchar_t>(asciiFor(cell.ch));
        }
        cchar_t glyph{};
        setcchar(&glyph, text, attributes, pairFor(cell), nullptr);
        mvadd_wch(r, c, &glyph);
    }

    void paint() {
        if (tooSmall()) {
            if (!noticeShown) {
                erase();
                attrset(COLOR_PAIR(pairFor(Cell{})));  // light grey on black
                const auto notice = sizeNotice(COLS, LINES);
                for (std::size_t i = 0; i < notice.size(); ++i) {
                    mvaddnstr(static_cast<int>(i), 0, notice[i].c_str(),
                              static_cast<int>(notice[i].size()));
                }
                // Cells drawn later in pair 0 would take this pair instead.
                attrset(A_NORMAL);
                curs_set(0);
                move(0, 0);
                refresh();
                noticeShown = true;
            }
            shown.reset();
            return;
        }
        if (noticeShown) {
            erase();
            noticeShown = false;
        }
        const Frame drawn = asDrawn(wanted);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const auto row = static_cast<std::size_t>(r);
                const auto column = static_cast<std::size_t>(c);
                const Cell& cell = drawn.cells[row][column];
                if (!shown || shown->cells[row][column] != cell) {
                    drawCell(r, c, cell);
                }
            }
        }
        shown = drawn;
        curs_set(wanted.cursorVisible ? 1 : 0);
        // A hidden cursor is left wherever the last change put it: moving it
        // would cost bytes on every frame for nothing the player can see.
        leaveok(stdscr, wanted.cursorVisible ? FALSE : TRUE);
        const int column = std::min(wanted.cursorColumn, kColumns);
        move(wanted.cursorRow - 1, column - 1);
        refresh();
    }

    // Draws everything again, as after a resize or a return from suspension.
    void repaintAll() {
        clearok(curscr, TRUE);
        erase();
        shown.reset();
        noticeShown = false;
        paint();
    }

    // The terminal's size as rows and columns, within the bounds above.
    static std::optional<std::pair<int, int>> boundedSize() {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
            return std::nullopt;
        }
        return std::pair{std::min<int>(size.ws_row, kLargestRows),
                         std::min<int>(size.ws_col, kLargestColumns)};
    }

    static void boundStartingSize() {
        if (const auto size = boundedSize()) {
            setenv("LINES", std::to_string(size->first).c_str(), 1);
            setenv("COLUMNS", std::to_string(size->second).c_str(), 1);
        }
    }

    static void takeSize() {
        if (const auto size = boundedSize()) {
            resizeterm(size->first, size->second);
        }
    }

    void followSize() {
        takeSize();
        repaintAll();
    }

    // The signals, as the full screen answers them.
    void onResize() override { followSize(); }
    void onContinue() override { followSize(); }
    void beforeStop() override {
        endwin();
        streams.giveBack();
    }
    void afterStop() override {
        streams.take();
        followSize();  // the size may have changed meanwhile
    }

    // Leaves full-screen mode; the streams' flags are given back separately.
    void closeScreen() {
        if (open) {
            curs_set(1);
            endwin();
            SignalWatch::disarmCrashRestore();
            delscreen(screen);
            screen = nullptr;
            open = false;
        }
    }

    // Waits until input or a signal arrives, or the timeout passes; returns
    // true when input is readable.
    bool wait(int timeoutMs, bool watchInput) {
        switch (waitForInput(signals, *this, timeoutMs, watchInput)) {
            case Waited::Nothing:
                return false;
            case Waited::Input:
                return true;
            case Waited::HungUp:
                throw InputClosed("the terminal has gone away");  // hung up or broken
            case Waited::Failed:
                throw InputClosed("cannot wait for the terminal");
        }
        return false;  // not reached: every outcome is handled above
    }

    // Reads what was typed. With `blindWhileSmall`, bytes typed under the
    // size notice are dropped: the player cannot see what they would act on.
    void readInput(bool blindWhileSmall = true) {
        char bytes[256];
        const auto n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n == 0) {
            throw InputClosed("the terminal has gone away");
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                return;
            }
            throw InputClosed("the terminal cannot be read");
        }
        if (blindWhileSmall && tooSmall()) {
            return;  // typed blind, under the size notice: nothing acts
        }
        const auto now = Clock::now();
        decoder.feed(std::string_view(bytes, static_cast<std::size_t>(n)),
                     std::chrono::duration_cast<std::chrono::milliseconds>(now - lastByte));
        lastByte = now;
    }
};

CursesTerminal::CursesTerminal() {
    // Whatever keeps the terminal from starting (no terminal, no pipe for
    // the signals, no memory) is one reason in one line for the program to
    // give, never an exception it does not expect; the terminal is given
    // back as far as it was taken.
    try {
        start();
    } catch (const TerminalUnavailable&) {
        giveBackAfterFailedStart();
        throw;
    } catch (const std::exception& problem) {
        giveBackAfterFailedStart();
        throw TerminalUnavailable(problem.what());
    }
}

void CursesTerminal::giveBackAfterFailedStart() {
    if (state_) {
        close();
        state_.reset();
    }
}

void CursesTerminal::start() {
    state_ = std::make_unique<State>();
    std::setlocale(LC_ALL, "");
    checkTerminal();
    state_->unicode = localeIsUtf8();
    tcgetattr(STDIN_FILENO, &state_->shellModes);
    state_->streams.take();
    // Curses starts at the size its LINES and COLUMNS give, before what the
    // terminal claims, so they carry the terminal's size, bounded.
    State::boundStartingSize();
    state_->screen = newterm(nullptr, stdout, stdin);
    if (state_->screen == nullptr) {
        throw TerminalUnavailable("the terminal cannot be set up");
    }
    state_->open = true;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Keys are read by the game itself; curses must not hold back screen
    // updates because keys are waiting.
    typeahead(-1);
    curs_set(0);
    state_->initColors();
    state_->reverseFills = state_->reverseShowsColors();
    SignalWatch::armCrashRestore(capability("sgr0") + capability("cnorm") + capability("rmcup"),
                                 state_->shellModes, state_->streams.found());
    erase();
    refresh();
}

CursesTerminal::~CursesTerminal() {
    close();
}

void CursesTerminal::closeLeaving(const Frame& frame) {
    const State& s = *state_;
    const std::string reset = capability("sgr0");
    const ColorCodes codes{
        .start =
            [&](std::uint8_t fg, std::uint8_t bg) {
                const TerminalColor color = terminalColorFor(fg, bg, s.sixteenColors, s.dimShows);
                return reset + (color.bold ? capability("bold") : "") +
                       (color.dim ? capability("dim") : "") +
                       capability("setaf", s.colorNumber(color.foreground)) +
                       capability("setab", s.colorNumber(color.background));
            },
        .reset = reset,
    };
    const std::string text =
        capability("clear") + frameText(frame, s.unicode, s.colors ? &codes : nullptr);
    state_->closeScreen();
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    state_->streams.giveBack();
}

void CursesTerminal::close() {
    state_->closeScreen();
    state_->streams.giveBack();
}

void CursesTerminal::present(const Frame& frame) {
    state_->wanted = frame;
    state_->paint();
}

std::string CursesTerminal::readKey() {
    return *readKeyUntil(std::nullopt);
}

std::optional<std::string> CursesTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    return readKeyUntil(Clock::now() + limit);
}

std::vector<int> CursesTerminal::wakeHandles() const {
    // What readKey itself waits on: the signals' pipe and the keyboard.
    return {state_->signals.fd(), STDIN_FILENO};
}

std::optional<std::string> CursesTerminal::readKeyUntil(std::optional<Clock::time_point> until) {
    State& s = *state_;
    bool looked = false;  // out of time, the terminal still gets one look
    for (;;) {
        const auto idle =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - s.lastByte);
        // The game waits while the terminal is too small: keys typed before
        // it became so wait for it to grow again, and readInput drops those
        // typed while it is. A look with a limit (a replay hearing its
        // watcher) keeps its limit and hears every key, so that a replay
        // plays on under the size notice and Q still stops it there.
        if (!until && s.tooSmall()) {
            if (s.wait(-1, true)) {
                s.readInput();
            }
            continue;
        }
        // Once the program is asked to end, the ending is answered before
        // any key typed ahead: each key might take the game back to
        // something that waits (a recording into a stalled pipe).
        if (endingAsked()) {
            s.wait(0, false);
        }
        if (auto key = s.decoder.next(idle)) {
            return key;
        }
        // Block in the kernel; with half a sequence held, only until the
        // escape wait is over.
        int timeout = -1;
        if (s.decoder.waiting()) {
            timeout = static_cast<int>(std::max<std::int64_t>((kEscapeWait - idle).count(), 1));
        }
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
            if (left.count() <= 0 && looked) {
                return std::nullopt;
            }
            looked = left.count() <= 0;
            const int leftMs = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
            timeout = timeout < 0 ? leftMs : std::min(timeout, leftMs);
        }
        if (s.wait(timeout, true)) {
            s.readInput(!until);
        }
    }
}

void CursesTerminal::pause(std::chrono::milliseconds duration) {
    // Keys typed meanwhile are read as they come, so that each keeps its own
    // moment (an Escape and a space typed apart stay two keys); they wait
    // in order for the next readKey.
    const auto until = Clock::now() + duration;
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
        if (state_->wait(static_cast<int>(std::max<std::int64_t>(left.count(), 1)), true)) {
            state_->readInput();
        }
    }
}

}  // namespace wyrm
