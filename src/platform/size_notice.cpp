#include "platform/size_notice.hpp"

#include <algorithm>
#include <sstream>

namespace wyrm {

namespace {

// The words of the text in lines of at most `width` characters; a word
// longer than a line is cut over several.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    std::string line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        while (word.size() > width) {
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        line = word;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::string> sizeNotice(int columns, int rows) {
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    const auto height = static_cast<std::size_t>(std::max(rows, 1));
    const std::string needed = std::to_string(kColumns) + "x" + std::to_string(kRows);
    const std::string has = std::to_string(columns) + "x" + std::to_string(rows);
    // From the friendliest to the tersest; the first that fits is shown.
    const std::string texts[] = {
        "This game needs a terminal of " + needed + "; this one is " + has + ". Please enlarge it.",
        "Needs " + needed + ", has " + has + ".",
        needed + " needed",
        needed,
    };
    for (const std::string& text : texts) {
        auto lines = wrap(text, width);
        if (lines.size() <= height) {
            return lines;
        }
    }
    auto lines = wrap(needed, width);
    lines.resize(height);
    return lines;
}

}  // namespace wyrm
