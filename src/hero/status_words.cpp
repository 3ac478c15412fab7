#include "hero/status_words.hpp"

#include "console/number_text.hpp"

namespace wyrm {

namespace {

std::string figure(float value) {
    std::string text = numberText(value);
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

std::string statusWords(const Player& hero) {
    return hero.name + ": " + figure(hero.hitPoints) + " hit points, " + figure(hero.magicPoints) +
           " magic points, " + figure(hero.gold) + " gold";
}

}  // namespace wyrm
