/*
 * Shows frames of character cells through wide-character curses and translates its key input into
 * the game's key strings. The constructor picks a character set and colour scheme once, and every
 * later draw relies on those choices. Drawing compares each new frame with the last one shown, so
 * only changed cells are sent to curses. Closing happens at most once, whether asked for or left
 * to the destructor.
 */
#include "platform/curses_terminal.hpp"

#include <curses.h>

#include <array>
#include <clocale>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/cp437.hpp"

namespace wyrm {

namespace {

// PC colour numbers in ANSI order: PC 1 blue, 3 cyan, 4 red and 6 brown
// are ANSI 4, 6, 1 and 3.
constexpr std::array<short, 8> kAnsiForPc{0, 4, 2, 6, 1, 5, 3, 7};

// The flag is needed because key codes and characters share the same numbers: in ncurses KEY_UP is
// 259, which is also the letter U+0103. An empty result means the input is to be ignored.
std::optional<std::string> keyTextFor(wint_t code, bool isKeyCode) {
    if (!isKeyCode) {
        switch (code) {
            case L'\n':
            case L'\r':
                return key::kEnter;
            case 127:
            case 8:
                return key::kBackspace;
            default:
                break;
        }
        // Control characters pass through here too, as one-byte strings, so Escape arrives as byte
        // 27.
        if (code < 0x80) {
            return std::string(1, static_cast<char>(code));
        }
        return std::nullopt;  // characters the game cannot show are not keys of it
    }
    switch (code) {
        case KEY_ENTER:
            return key::kEnter;
        case KEY_BACKSPACE:
            return key::kBackspace;
        case KEY_UP:
            return key::scan(72);
        case KEY_DOWN:
            return key::scan(80);
        case KEY_LEFT:
            return key::scan(75);
        case KEY_RIGHT:
            return key::scan(77);
        case KEY_HOME:
            return key::scan(71);
        case KEY_END:
            return key::scan(79);
        case KEY_PPAGE:
            return key::scan(73);
        case KEY_NPAGE:
            return key::scan(81);
        case KEY_IC:
            return key::scan(82);
        case KEY_DC:
            return key::scan(83);
        default:
            break;
    }
    // F1 to F10 have consecutive scan codes, 59 to 68; F11 and F12 do not continue that run and
    // are handled apart.
    if (code >= KEY_F(1) && code <= KEY_F(10)) {
        return key::scan(static_cast<unsigned char>(59 + (code - KEY_F(1))));
    }
    if (code == KEY_F(11)) {
        return key::scan(133);
    }
    if (code == KEY_F(12)) {
        return key::scan(134);
    }
    return std::nullopt;  // resize events and keys the PC never had
}

}  // namespace

struct CursesTerminal::State {
    bool open = false;
    bool unicode = false;
    bool sixteenColours = false;
    bool colours = false;
    std::optional<Frame> shown;  // what the terminal shows now

    // Must match the numbering used by init_pair in the constructor. Pairs start at 1 because
    // curses reserves pair 0 for the default colours. With eight colours, foreground 14 on
    // background 1 becomes 6 on 1, pair 1 + 48 + 1 = 50.
    short pairFor(const Cell& cell) const {
        if (!colours) {
            return 0;
        }
        const int fg = sixteenColours ? cell.fg : (cell.fg & 7);
        return static_cast<short>(1 + fg * 8 + (cell.bg & 7));
    }
    // With only eight colours, bold stands in for the brightness that pairFor masks off.
    attr_t attributesFor(const Cell& cell) const {
        return (!sixteenColours && cell.fg >= 8) ? A_BOLD : A_NORMAL;
    }
};

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {
    // Must precede initscr, since ncurses takes its character encoding from the locale in force.
    std::setlocale(LC_ALL, "");
    const char* codeset = std::setlocale(LC_CTYPE, nullptr);
    state_->unicode =
        codeset != nullptr && (std::strstr(codeset, "UTF-8") || std::strstr(codeset, "utf8"));
    set_escdelay(25);
    initscr();
    state_->open = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        state_->colours = true;
        // The highest pair is 1 + 15 * 8 + 7 = 128, so the terminal must offer more than 128
        // pairs, counting pair 0.
        state_->sixteenColours = COLORS >= 16 && COLOR_PAIRS > 128;
        const int foregrounds = state_->sixteenColours ? 16 : 8;
        for (int fg = 0; fg < foregrounds; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                // Only the low three bits are reordered; the brightness bit is kept, so PC 12
                // becomes 1 + 8 = 9.
                const short ansiFg =
                    static_cast<short>(kAnsiForPc[static_cast<std::size_t>(fg & 7)] + (fg & 8));
                init_pair(static_cast<short>(1 + fg * 8 + bg), ansiFg,
                          kAnsiForPc[static_cast<std::size_t>(bg)]);
            }
        }
    }
}

CursesTerminal::~CursesTerminal() {
    close();
}

void CursesTerminal::close() {
    if (state_->open) {
        curs_set(1);
        endwin();
        state_->open = false;
    }
}

void CursesTerminal::present(const Frame& frame) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& cell =
                frame.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Before the first frame nothing is remembered, so every cell is drawn.
            if (state_->shown &&
                state_->shown->cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ==
                    cell) {
                continue;
            }
            wchar_t text[2] = {L' ', L'\0'};
            if (state_->unicode) {
                text[0] = static_cast<wchar_t>(unicodeFor(cell.ch));
            } else {
                text[0] = static_cast<wchar_t>(asciiFor(cell.ch));
            }
            cchar_t glyph{};
            setcchar(&glyph, text, state_->attributesFor(cell), state_->pairFor(cell), nullptr);
            mvadd_wch(r, c, &glyph);
        }
    }
    state_->shown = frame;
    curs_set(frame.cursorVisible ? 1 : 0);
    // Frame positions count from 1 and curses from 0; a cursor past the last column is held on it.
    const int column = frame.cursorColumn > kColumns ? kColumns : frame.cursorColumn;
    move(frame.cursorRow - 1, column - 1);
    refresh();
}

std::string CursesTerminal::readKey() {
    for (;;) {
        wint_t code = 0;
        const int kind = get_wch(&code);  // blocks in the kernel until input arrives
        if (kind == ERR) {
            throw InputClosed("the terminal has gone away");
        }
        // Ignored input, such as a resize event, goes round the loop again.
        if (auto text = keyTextFor(code, kind == KEY_CODE_YES)) {
            return *text;
        }
    }
}

void CursesTerminal::pause(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

}  // namespace wyrm
