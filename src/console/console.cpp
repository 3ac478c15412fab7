#include "console/console.hpp"

#include <cstdint>
#include <vector>

#include "console/line_parser.hpp"
#include "console/number_text.hpp"
#include "platform/cp437.hpp"

namespace wyrm {

namespace {

// Every character the screen can show is taken into a typed line: printable
// ASCII and code page 437's upper half (a name such as "Zoé" keeps its
// accent); control characters and keys without a character are not.
bool isTypeable(const std::string& key) {
    if (key.size() != 1) {
        return false;
    }
    const auto ch = static_cast<std::uint8_t>(key[0]);
    return unicodeFor(ch) != U'?' || ch == '?';
}

bool isBackspace(const std::string& key) {
    return key == key::kBackspace || key == "\x7f";
}

}  // namespace

void Console::initScreen() {
    screen_.setColor(7, 0);
    screen_.resetMode();
}

void Console::printLine(std::string_view text) {
    screen_.print(text);
    screen_.lineEnd();
}

void Console::printInline(Role role, std::string_view text) {
    const Role before = screen_.role();
    screen_.setRole(role);
    screen_.print(text);
    screen_.setRole(before);
}

void Console::printLine(Role role, std::string_view text) {
    printInline(role, text);
    screen_.lineEnd();
}

void Console::printNumber(float value) {
    screen_.print(numberText(value));
}

void Console::present() {
    terminal_.present(screen_.frame());
}

std::string Console::pollKey() {
    present();
    return terminal_.readKey();
}

// Echoes typed characters at the cursor until Enter; Backspace takes back
// the last one. Returns the raw line.
std::string Console::typeLine() {
    struct Echo {
        int row;
        int column;
        std::uint64_t scrolls;  // scroll count when it was written
    };
    std::string line;
    std::vector<Echo> echoes;
    screen_.setCursorVisible(true);
    for (;;) {
        std::string key;
        try {
            key = pollKey();
        } catch (...) {
            screen_.setCursorVisible(false);
            throw;
        }
        if (key == key::kEnter) {
            break;
        }
        if (isBackspace(key)) {
            if (line.empty()) {
                continue;
            }
            const Echo echo = echoes.back();
            echoes.pop_back();
            line.pop_back();
            const auto shift = static_cast<int>(screen_.scrollCount() - echo.scrolls);
            const int row = echo.row - shift;
            if (row >= 1) {
                screen_.locate(row, echo.column);
                screen_.putChar(' ');
                screen_.locate(row, echo.column);
            }
            continue;
        }
        if (!isTypeable(key) || line.size() >= kLongestLine) {
            continue;
        }
        screen_.print(key);
        echoes.push_back(Echo{screen_.row(), screen_.column() - 1, screen_.scrollCount()});
        line += key;
    }
    screen_.setCursorVisible(false);
    screen_.lineEnd();
    return line;
}

void Console::refuse() {
    screen_.lineEnd();
    printLine("Redo from start");
}

std::string Console::readLine(std::string_view prompt) {
    for (;;) {
        screen_.print(prompt);
        if (auto value = parseTextLine(typeLine())) {
            return *value;
        }
        refuse();
    }
}

float Console::readNumber(std::string_view prompt, NumberRule rule) {
    for (;;) {
        screen_.print(prompt);
        if (const auto value = parseNumberLine(typeLine(), rule)) {
            return *value;
        }
        refuse();
    }
}

void Console::waitForEnter() {
    setColor(15);
    printLine();
    // The prompt is told as one, even if the wait ends the game.
    struct PromptRole {
        Screen& screen;
        explicit PromptRole(Screen& s) : screen(s) { screen.setRole(Role::Prompt); }
        ~PromptRole() { screen.setRole(Role::Text); }
        PromptRole(const PromptRole&) = delete;
        PromptRole& operator=(const PromptRole&) = delete;
    } role(screen_);
    (void)readLine(" Press [ENTER].");
}

void Console::waitForSpace() {
    describeKeys("space to go on");
    while (pollKey() != " ") {
    }
}

}  // namespace wyrm
