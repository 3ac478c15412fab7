/*
 * Joins the hero's name and figures into one line, trimming each figure's number text first.
 */
#include "hero/status_words.hpp"

#include "console/number_text.hpp"

namespace wyrm {

std::string figureWords(float value) {
    std::string text = numberText(value);
    // For text of blanks alone, npos + 1 wraps to 0 and everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

std::string statusWords(const Player& hero) {
    return hero.name + ": " + figureWords(hero.hitPoints) + " hit points, " +
           figureWords(hero.magicPoints) + " magic points, " + figureWords(hero.gold) + " gold";
}

}  // namespace wyrm
