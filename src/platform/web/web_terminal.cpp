#include "platform/web/web_terminal.hpp"

#include <emscripten.h>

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

EM_JS(void, pageSpeak, (const char* text), {
    Module.page.speak(UTF8ToString(text));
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

// The key text for a key the page delivers: a character code from 1 to 255,
// or 256 plus the PC scan code of a key that produces no character.
std::string keyTextFor(int code) {
    if (code == kClosed) {
        throw wyrm::InputClosed("the page closed the game");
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
    text_ = frameText(frame);
}

std::string WebTerminal::readKey() {
    pageSpeak(text_.c_str());
    return keyTextFor(pageNextKey());
}

void WebTerminal::pause(std::chrono::milliseconds duration) {
    if (pageSleep(static_cast<int>(duration.count())) != 0) {
        throw InputClosed("the page closed the game");
    }
}

std::optional<std::string> WebTerminal::readKeyWithin(std::chrono::milliseconds limit) {
    const int code =
        limit.count() <= 0 ? pageQueuedKey() : pageNextKeyWithin(static_cast<int>(limit.count()));
    if (code == 0) {
        return std::nullopt;
    }
    return keyTextFor(code);
}

}  // namespace wyrm
