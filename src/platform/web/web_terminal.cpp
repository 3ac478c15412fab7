#include "platform/web/web_terminal.hpp"

#include <emscripten.h>

#include <optional>
#include <string>

#include "platform/cp437.hpp"

namespace {

// The page's side of each wait. `Module.page` is the object web/page.js
// hands to the game when it starts it.

// clang-format off
EM_JS(void, pagePresent, (const std::uint32_t* cells, int count, int cursorRow, int cursorColumn,
                          int cursorVisible), {
    Module.page.present(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), cursorRow, cursorColumn,
                        cursorVisible !== 0);
});

EM_JS(void, pageSpeak, (const char* text, int settled), {
    Module.page.speak(UTF8ToString(text), settled !== 0);
});

EM_ASYNC_JS(int, pageNextKey, (), {
    return await Module.page.nextKey();
});

EM_ASYNC_JS(int, pageSleep, (int milliseconds), {
    return await Module.page.sleep(milliseconds) ? 1 : 0;
});

// A key within the time, 0 for none; a look at the queue for no time at all
// is answered at once, without suspending the game.
EM_ASYNC_JS(int, pageNextKeyWithin, (int milliseconds), {
    return await Module.page.nextKeyWithin(milliseconds);
});

EM_JS(int, pageQueuedKey, (), {
    return Module.page.queuedKey();
});
// clang-format on

// What the page's waits answer when it has closed the game.
constexpr int kClosed = -1;
// What the page adds to the code point of a character beyond ASCII.
constexpr int kUnicodeKeys = 512;

// The key text for a key the page delivers: an ASCII character code from 1
// to 127, 256 plus the PC scan code of a key that produces no character, or
// kUnicodeKeys plus the code point of any other character, which is the key
// of its code page 437 character if the screen can show it and no key else.
std::optional<std::string> keyTextFor(int code) {
    if (code == kClosed) {
        throw wyrm::InputClosed("the page closed the game");
    }
    if (code >= kUnicodeKeys) {
        const auto shown = wyrm::cp437For(static_cast<char32_t>(code - kUnicodeKeys));
        if (!shown || *shown < 0x80) {
            return std::nullopt;
        }
        return std::string(1, static_cast<char>(*shown));
    }
    if (code >= 256) {
        return wyrm::key::scan(static_cast<unsigned char>(code - 256));
    }
    return std::string(1, static_cast<char>(code));
}

}  // namespace

namespace wyrm {

void WebTerminal::present(const Frame& frame) {
    std::size_t i = 0;
    for (const auto& row : frame.cells) {
        for (const Cell& cell : row) {
            cells_[i++] = static_cast<std::uint32_t>(unicodeFor(cell.ch)) |
                          static_cast<std::uint32_t>(cell.fg & 0x0F) << 16 |
                          static_cast<std::uint32_t>(cell.bg & 0x0F) << 20;
        }
    }
    pagePresent(cells_.data(), static_cast<int>(cells_.size()), frame.cursorRow, frame.cursorColumn,
                frame.cursorVisible ? 1 : 0);
    TellingOptions options;
    options.unicode = true;
    Telling telling =
        tell(told_, frame, keyTaken_ ? Retelling::AfterKey : Retelling::Changes, options);
    told_ = std::move(telling.told);
    // The letters of a typed line are read out as they come.
    text_ += telling.text + shownAs(echoTyping(told_, Rubbing::Left), true);
    keyTaken_ = false;
}

// The page shows what was told since it was last given text; nothing new,
// nothing given (the page keeps what it shows).
void WebTerminal::speak(bool settled) {
    if (!text_.empty()) {
        pageSpeak(text_.c_str(), settled ? 1 : 0);
        text_.clear();
    }
}

// Every wait gives the page the screen's text for its screen readers: a
// wait for a key (`settled`) and the farewell's wait for a new game, and the
// pauses of an animation, so the text follows the title as it is drawn.
std::string WebTerminal::readKey() {
    speak(true);
    for (;;) {
        if (auto key = keyTextFor(pageNextKey())) {
            keyTaken_ = true;
            return *key;
        }
    }
}

void WebTerminal::pause(std::chrono::milliseconds duration) {
    speak(false);
    if (pageSleep(static_cast<int>(duration.count())) != 0) {
        throw InputClosed("the page closed the game");
    }
}

std::optional<std::string> WebTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    // A watched game is told as it plays, as a game played is.
    speak(false);
    const int code =
        limit.count() <= 0 ? pageQueuedKey() : pageNextKeyWithin(static_cast<int>(limit.count()));
    if (code == 0) {
        return std::nullopt;
    }
    return keyTextFor(code);
}

void WebTerminal::settle() {
    speak(true);
}

}  // namespace wyrm
