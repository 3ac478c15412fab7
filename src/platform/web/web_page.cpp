#include "platform/web/web_page.hpp"

#include <emscripten.h>

#include <algorithm>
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

// A part of the recording to watch: its bytes copied to `into`, how many
// (0 at the end), or -1 with the reason kept for pageReadProblem.
EM_ASYNC_JS(int, pageReadWatched, (double offset, char* into, int room), {
    const part = await Module.page.readWatched(offset, room);
    if (part === null) return -1;
    HEAPU8.set(part, into);
    return part.length;
});

EM_JS(int, pageReadProblemSize, (), {
    return lengthBytesUTF8(Module.page.readProblem());
});

EM_JS(void, pageReadProblemCopy, (char* into, int room), {
    stringToUTF8(Module.page.readProblem(), into, room);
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

// The page's texts, by the number page.js knows them by: a kept game by its
// place in the list.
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

std::optional<std::size_t> readRecordingToWatch(std::uint64_t offset, char* into, std::size_t room,
                                                std::string& problem) {
    // A part at a time keeps the page's memory small (a read asks for one).
    constexpr std::size_t kLargestPart = std::size_t{1} << 20U;
    const int n = pageReadWatched(static_cast<double>(offset), into,
                                  static_cast<int>(std::min(room, kLargestPart)));
    if (n >= 0) {
        return static_cast<std::size_t>(n);
    }
    std::vector<char> why(static_cast<std::size_t>(pageReadProblemSize()) + 1);
    pageReadProblemCopy(why.data(), static_cast<int>(why.size()));
    problem = why.data();
    return std::nullopt;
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
