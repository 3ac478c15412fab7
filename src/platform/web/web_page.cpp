#include "platform/web/web_page.hpp"

#include <emscripten.h>

#include <vector>

namespace {

// The page's side. `Module.page` is the object web/page.js hands to the
// game when it starts it; a text the page holds is fetched as its size,
// then its bytes (UTF-8).

// clang-format off
EM_ASYNC_JS(int, pageOfferStart, (int moment), {
    return await Module.page.offerStart(moment);
});

EM_JS(int, pageChosenGame, (), {
    return Module.page.chosenGame();
});

EM_JS(int, pageKeptGameCount, (), {
    return Module.page.lookAtKeptGames();
});

EM_JS(void, pageJudged, (int game, int kept, const char* reason), {
    Module.page.judged(game, kept, UTF8ToString(reason));
});

EM_JS(int, pageTextSize, (int which), {
    return lengthBytesUTF8(Module.page.text(which));
});

EM_JS(void, pageTextCopy, (int which, char* into, int room), {
    stringToUTF8(Module.page.text(which), into, room);
});

EM_JS(void, pageKeep, (int anew, const char* text, int size), {
    Module.page.keep(anew !== 0, UTF8ToString(text, size));
});

EM_JS(void, pageSay, (const char* line), {
    Module.page.say(UTF8ToString(line));
});

EM_JS(void, pageGameEnded, (unsigned finalScreen, int over), {
    Module.page.gameEnded((finalScreen >>> 0).toString(16).padStart(8, '0'), over !== 0);
});
// clang-format on

// The page's texts, by the number page.js knows them by: the recording to
// watch, or a kept game by its place in the list.
constexpr int kWatchedText = -1;

std::string pageText(int which) {
    const int size = pageTextSize(which);
    std::vector<char> bytes(static_cast<std::size_t>(size) + 1);
    pageTextCopy(which, bytes.data(), static_cast<int>(bytes.size()));
    return {bytes.data(), static_cast<std::size_t>(size)};
}

}  // namespace

namespace wyrm::web_page {

Choice offerStart(Moment moment) {
    int asked = 0;
    switch (moment) {
        case Moment::Loaded:
            asked = 0;
            break;
        case Moment::AfterGame:
            asked = 1;
            break;
        case Moment::AfterReplay:
            asked = 2;
            break;
    }
    switch (pageOfferStart(asked)) {
        case 1:
            return {.start = Start::Continue, .game = pageChosenGame()};
        case 2:
            return {.start = Start::Watch};
        case 3:
            return {.start = Start::LookAgain};
        default:
            return {.start = Start::NewGame};
    }
}

int keptGameCount() {
    return pageKeptGameCount();
}

std::string keptRecording(int game) {
    return pageText(game);
}

void judged(int game, Kept kept, const std::string& reason) {
    int state = 0;
    switch (kept) {
        case Kept::CanGoOn:
            state = 0;
            break;
        case Kept::Over:
            state = 1;
            break;
        case Kept::Damaged:
            state = 2;
            break;
    }
    pageJudged(game, state, reason.c_str());
}

std::string recordingToWatch() {
    return pageText(kWatchedText);
}

void keepAnew(std::string_view text) {
    pageKeep(1, text.data(), static_cast<int>(text.size()));
}

void keepLine(std::string_view line) {
    pageKeep(0, line.data(), static_cast<int>(line.size()));
}

void say(const std::string& line) {
    pageSay(line.c_str());
}

void gameEnded(std::uint32_t finalScreen, bool over) {
    pageGameEnded(finalScreen, over ? 1 : 0);
}

}  // namespace wyrm::web_page
