// What the plain telling makes of the roles the game gives the spans it
// draws: screens drawn here through the screen model, as the game draws them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "platform/telling/plain_telling.hpp"
#include "recording/recording_format.hpp"

namespace wyrm {
namespace {

// The role goes back to Text after the print, so a later bare print does not inherit the role of
// this span.
void put(Screen& screen, int row, int column, Role role, std::string_view text) {
    screen.locate(row, column);
    screen.setRole(role);
    screen.print(text);
    screen.setRole(Role::Text);
}

// A keys legend and its words.
void putLegend(Screen& screen, int row, std::string_view words, std::string_view text) {
    // The cursor is set on the legend's row before the words are given, the same order drawFight
    // and the spell keys use. The words are what is told; the text printed here is only what
    // stands on the screen.
    screen.locate(row, 1);
    screen.describeKeys(words);
    put(screen, row, 1, Role::Keys, text);
}

// The combat screen's spans, with the hit points given.
void drawFight(Screen& screen, int heroHitPoints, int monsterHitPoints) {
    // Each draw starts with a clear and gives the same place name, so a second call is a redraw of
    // the same fight and not the arrival at a new place.
    screen.clear();
    screen.namePlace("combat");
    put(screen, 1, 30, Role::Title, "* Combat *");
    put(screen, 3, 6, Role::HeroName, "Rowan");
    put(screen, 4, 1, Role::HeroHitPoints,
        "     Hit Points: " + std::to_string(heroHitPoints) + " ");
    // Rows 4 and 5 hold two spans each. The left one on row 4 ends at column 20 for a two-digit
    // figure, well before the item at column 30.
    put(screen, 4, 30, Role::Item, " Healing Potions : 1 ");
    put(screen, 5, 1, Role::Text, "     Weapon    :Short Sword");
    put(screen, 5, 30, Role::Item, " Fireball Potions: 0 ");
    put(screen, 7, 6, Role::MonsterName, "Minotaur");
    put(screen, 8, 1, Role::MonsterHitPoints,
        "     Hit Points: " + std::to_string(monsterHitPoints) + " ");
    screen.locate(11, 1);
    screen.describeKeys("A attack, F flee, H help");
    put(screen, 11, 1, Role::Prompt, " Enter your combat command ");
    // The keys are printed where the prompt ended, on the same row, so putLegend, which starts at
    // column 1, will not do. The telling still makes two lines of them.
    screen.setRole(Role::Keys);
    screen.print("(A,F,H-Help)?");
    screen.setRole(Role::Text);
}

// A place of the town or the dungeon, as the world draws one.
void drawPlace(Screen& screen, std::string_view id, std::string_view title,
               std::string_view prose) {
    screen.clear();
    screen.namePlace(id);
    // Exits and status are given as words only and printed nowhere. They surface in the brief
    // telling and in whereaboutsLine.
    screen.describeExits("north, south");
    screen.describeStatus("Rowan: 34 hit points, 2 magic points, 90 gold");
    put(screen, 1, 30, Role::Title, title);
    put(screen, 3, 1, Role::Text, prose);
    put(screen, 5, 1, Role::Prompt, " What would you like to do?");
    putLegend(screen, 6, "N north, S south, I inventory, H help", " (N,S,I,H-help)");
}

TellingOptions keysFirst() {
    TellingOptions options;
    options.keysFirst = true;
    return options;
}

TellingOptions brief() {
    TellingOptions options;
    options.brief = true;
    return options;
}

TellingOptions promptLineEnds() {
    TellingOptions options;
    options.promptLineEnds = true;
    return options;
}

// Tells frames in sequence under one set of options. Each show hands tell what the last one left
// in told_, so the order of calls matters, and tests call show just to move that state on. A new
// Teller has told nothing yet.
class Teller {
  public:
    explicit Teller(TellingOptions options = {}) : options_(std::move(options)) {}
    std::string show(const Frame& frame, Retelling retelling = Retelling::Changes) {
        Telling telling = tell(told_, frame, retelling, options_);
        told_ = telling.told;
        return telling.text;
    }

  private:
    TellingOptions options_;
    Told told_;
};

// A second column is told after the first, one item a line.
TEST(PlainRoles, EveryNumberSaysWhoseItIsAndSecondColumnsAreLinesOfTheirOwn) {
    Screen screen;
    Teller teller;
    drawFight(screen, 34, 34);
    // The left column of rows 4 and 5 comes first, then the right. Each hit point line takes its
    // name from the name span drawn above it.
    EXPECT_EQ(teller.show(screen.frame()),
              "Combat\n"
              "Rowan\n"
              "Rowan: 34 hit points\n"
              "Weapon    :Short Sword\n"
              "Healing Potions : 1\n"
              "Fireball Potions: 0\n"
              "\n"
              "Minotaur\n"
              "Minotaur: 34 hit points\n"
              "\n"
              "Enter your combat command\n"
              "Keys: A attack, F flee, H help\n");
    // The same place drawn again: only what changed, and still whose.
    drawFight(screen, 34, 1);
    // Only the monster's figure went from 34 to 1, and one point is told in the singular.
    EXPECT_EQ(teller.show(screen.frame()), "Minotaur: 1 hit point\n");
    drawFight(screen, 33, 1);
    // The potions did not change, but they share row 4 with the hero's hit points, so they are
    // told along with them.
    EXPECT_EQ(teller.show(screen.frame()), "Rowan: 33 hit points\nHealing Potions : 1\n");
    // Other keys said meanwhile (a spell's) leave the legend's words as they were.
    screen.locate(13, 1);
    // Nothing is printed here, so the cells stay as they were and there is nothing to tell.
    screen.describeKeys("1 Magic Missile, 0 none");
    EXPECT_EQ(teller.show(screen.frame()), "");
}

TEST(PlainRoles, ANewPlaceIsAnnouncedByItsTitleAndToldWholeEvenUnderTheSameTitle) {
    Screen screen;
    Teller teller;
    // Both places carry one title, so only the id given to namePlace sets them apart. The prompt
    // and keys stand unchanged on the second screen and are told again all the same.
    drawPlace(screen, "place 1", "* Dizez Izav Dungeon *", " A stone passage.");
    teller.show(screen.frame());
    drawPlace(screen, "place 2", "* Dizez Izav Dungeon *", " A damp cell.");
    EXPECT_EQ(teller.show(screen.frame()),
              "Dizez Izav Dungeon\n"
              "A damp cell.\n"
              "\n"
              "What would you like to do?\n"
              "Keys: N north, S south, I inventory, H help\n");
    // Nineteen characters are the title's eighteen and its line end, so just the first line is
    // compared.
    EXPECT_EQ(teller.show(screen.frame(), Retelling::Everything).substr(0, 19),
              "Dizez Izav Dungeon\n");
}

TEST(PlainRoles, AKeyThatChangedNothingIsToldSoWithTheKeys) {
    Screen screen;
    Teller teller;
    drawPlace(screen, "place 1", "* Town Square *", " The square.");
    teller.show(screen.frame());
    // The frame is the very one told before. After a key that calls for an answer; with plain
    // Changes, below, it stays silent.
    EXPECT_EQ(teller.show(screen.frame(), Retelling::AfterKey),
              "Nothing happens. Keys: N north, S south, I inventory, H help\n");
    EXPECT_EQ(teller.show(screen.frame(), Retelling::Changes), "") << "no key, no news";
    // A fight's round that changed no hit points: the prompt is back.
    drawFight(screen, 20, 20);
    teller.show(screen.frame());
    // This line is added without a clear, and the redraw below wipes it. That frame therefore
    // differs from the last one told only by a lost row, which is answered with the prompt and
    // keys instead of "Nothing happens."
    put(screen, 13, 1, Role::Text, " You swing and miss.");
    teller.show(screen.frame());
    drawFight(screen, 20, 20);
    EXPECT_EQ(teller.show(screen.frame(), Retelling::AfterKey),
              "Enter your combat command\nKeys: A attack, F flee, H help\n");
}

TEST(PlainRoles, KeysAreWordsWithoutBracketsAndComeFirstWhenAskedFor) {
    Screen screen;
    screen.clear();
    put(screen, 1, 15, Role::HeroName, "Rowan");
    put(screen, 3, 1, Role::Text, " STR:  12");
    putLegend(screen, 5, "K to keep, R to roll again", " Press [K]eep OR [R]e-roll.");
    put(screen, 7, 1, Role::Text, " U - Up\\Use Item   [ENTER]");
    // A fresh Teller for each expectation, so both tell the same frame whole. No place was named,
    // so dashes open it; the backslash becomes "or" and the brackets go.
    EXPECT_EQ(Teller().show(screen.frame()),
              "----\nRowan\n\nSTR:  12\n\nKeys: K to keep, R to roll again\n\n"
              "U - Up or Use Item   ENTER\n");
    EXPECT_EQ(Teller(keysFirst()).show(screen.frame()),
              "----\nKeys: K to keep, R to roll again\nRowan\n\nSTR:  12\n\n"
              "U - Up or Use Item   ENTER\n");
}

TEST(PlainRoles, BriefTellsAPlaceToldBeforeByItsTitleWaysOnAndKeys) {
    Screen screen;
    Teller teller(brief());
    drawPlace(screen, "place 1", "* Town Square *", " The square, long told.");
    EXPECT_NE(teller.show(screen.frame()).find("long told"), std::string::npos);
    drawPlace(screen, "place 2", "* North Square *", " The north.");
    // The visit to place 2 makes the return to place 1 an arrival; without it the redraw would be
    // the same place again.
    teller.show(screen.frame());
    drawPlace(screen, "place 1", "* Town Square *", " The square, long told.");
    put(screen, 4, 1, Role::Notice, " You find 5 gold.");
    // The long prose and the prompt are left out, the exits are put in, and the notice is kept
    // because it is news.
    EXPECT_EQ(teller.show(screen.frame()),
              "Town Square\n"
              "Exits: north, south\n"
              "You find 5 gold.\n"
              "Keys: N north, S south, I inventory, H help\n");
    EXPECT_NE(teller.show(screen.frame(), Retelling::Everything).find("long told"),
              std::string::npos)
        << "told whole when asked for";
    // A fight has no ways on: the second is told whole as the first.
    drawFight(screen, 20, 20);
    // Kept to compare with the second fight. The square drawn between them matters, since the same
    // fight redrawn at once would tell only its changes.
    const std::string fight = teller.show(screen.frame());
    drawPlace(screen, "place 2", "* North Square *", " The north.");
    teller.show(screen.frame());
    drawFight(screen, 20, 20);
    EXPECT_EQ(teller.show(screen.frame()), fight);
}

TEST(PlainRoles, WhereaboutsAreThePlaceItsWaysOnAndTheHerosFigures) {
    Screen screen;
    drawPlace(screen, "place 1", "* Town Square *", " The square.");
    // Made from the frame alone, with no Teller and no memory of earlier frames. The prose, prompt
    // and keys take no part.
    EXPECT_EQ(whereaboutsLine(screen.frame()),
              "Town Square. Exits: north, south. Rowan: 34 hit points, 2 magic points, 90 gold.");
}

TEST(PlainRoles, LinesAreWrappedBetweenWordsToTheWidth) {
    const std::string prose =
        "You come upon a strange town known as Dizez Izav, whose folk are all dressed";
    // The first line has 37 characters, and " Dizez" would make it 43, over the width of 40. The
    // line end already in the text is kept, so "short" stands alone.
    const std::string told = wrapped(prose + "\nshort\n", 40);
    EXPECT_EQ(told,
              "You come upon a strange town known as\n"
              "Dizez Izav, whose folk are all dressed\n"
              "short\n");
    // A word of 36 characters is longer than the width of 20 and is left whole on its own line. A
    // width of 0, below, means no wrapping.
    EXPECT_EQ(wrapped("Averyveryverylongwordthatcannotbreak here", 20),
              "Averyveryverylongwordthatcannotbreak\nhere");
    EXPECT_EQ(wrapped(prose, 0), prose);
}

TEST(PlainRoles, APromptEndsItsLineWhereTheOutputIsNoTerminal) {
    Screen screen;
    screen.clear();
    screen.locate(2, 1);
    screen.setRole(Role::Prompt);
    screen.print("Enter your name adventurer: ");
    screen.setRole(Role::Text);
    // The visible cursor marks a line being typed: "Ann" is held back while it shows and told once
    // it is hidden.
    screen.setCursorVisible(true);
    Teller teller(promptLineEnds());
    EXPECT_EQ(teller.show(screen.frame()), "----\nEnter your name adventurer:\n");
    screen.print("Ann");
    // This silent call is needed: it lets the Teller see "Ann" before the clear wipes it, and the
    // last telling can then still give it.
    EXPECT_EQ(teller.show(screen.frame()), "");
    screen.setCursorVisible(false);
    screen.lineEnd();
    screen.clear();
    put(screen, 1, 1, Role::Text, "Next");
    EXPECT_EQ(teller.show(screen.frame()), "Ann\n----\nNext\n");
}

TEST(PlainRoles, TheRolesAndWordsAreNoPartOfWhatTheScreenShows) {
    Screen plain;
    Screen told;
    plain.print(" Hit Points: 34 ");
    told.describeKeys("N north");
    told.describeExits("north");
    told.describeStatus("Rowan: 34 hit points, 0 magic points, 0 gold");
    told.namePlace("place 1");
    // The second screen gets every kind of word and a role, then the same print as the first.
    // Cells and checksum must match, so neither may come to depend on roles or words.
    told.setRole(Role::HeroHitPoints);
    told.print(" Hit Points: 34 ");
    EXPECT_TRUE(plain.frame().cells == told.frame().cells);
    EXPECT_EQ(frameChecksum(plain.frame()), frameChecksum(told.frame()))
        << "a recording made by ear verifies on the full screen";
}

}  // namespace
}  // namespace wyrm
