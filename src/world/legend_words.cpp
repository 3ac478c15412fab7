/*
 * Turns a printed legend into two comma-separated lists by scanning it character by character and
 * looking each lone key letter up in a fixed table. A known letter joins the list of keys, and one
 * that leads on also joins the exits, so both keep the legend's order; letters outside the table
 * are dropped silently.
 */
#include "world/legend_words.hpp"

#include <array>

namespace wyrm {

namespace {

struct KeyWord {
    char key;
    std::string_view word;
    bool way;  // the key leads on to another place
};

constexpr std::array<KeyWord, 11> kKeyWords{{
    {.key = 'N', .word = "north", .way = true},
    {.key = 'S', .word = "south", .way = true},
    {.key = 'E', .word = "east", .way = true},
    {.key = 'W', .word = "west", .way = true},
    {.key = 'U', .word = "up", .way = true},
    {.key = 'D', .word = "down", .way = true},
    {.key = 'I', .word = "inventory", .way = false},
    {.key = 'L', .word = "look", .way = false},
    {.key = 'T', .word = "talk", .way = false},
    {.key = 'B', .word = "buy", .way = false},
    {.key = 'H', .word = "help", .way = false},
}};

void append(std::string& list, std::string_view item) {
    list += list.empty() ? "" : ", ";
    list += item;
}

}  // namespace

LegendWords legendWords(std::string_view legend) {
    LegendWords words;
    // The letters stand alone between the commas; "H-help" is the last.
    for (std::size_t at = 0; at < legend.size(); ++at) {
        const char key = legend[at];
        // In " (S,D,I,L,H-help)" the H counts because a comma precedes it, while the letters of
        // "help" do not; the exits come out as "south, down".
        const bool alone = at > 0 && (legend[at - 1] == '(' || legend[at - 1] == ',');
        if (!alone) {
            continue;
        }
        for (const KeyWord& known : kKeyWords) {
            if (known.key == key) {
                append(words.keys, std::string(1, key) + " " + std::string(known.word));
                if (known.way) {
                    append(words.exits, known.word);
                }
            }
        }
    }
    return words;
}

}  // namespace wyrm
