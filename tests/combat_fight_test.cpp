// A fight's turns: attack, flight, the monster's answers, the armour,
// death and victory.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/status_words.hpp"
#include "support/combat_fixture.hpp"

namespace wyrm {
namespace {

using testing::CombatFixture;
using testing::Ending;

struct Transition {
    const char* name;
    std::string key;
    // Faces in the order the fight asks for them: the hero's attack or flight, then the monster's
    // answer, then the save if a blow lands. After a hit that is answered with a swing, one more
    // roll decides how the swing ends.
    std::vector<int> rolls;
    // The block under [foreground] repeats the rows with one hexadecimal colour digit for each
    // character that is not blank, so the d's of the clothes line are the colour 13 that the
    // armour test below checks.
    const char* messages;    // rows 14 on, up to the pause
    float heroHitPoints;     // from 30
    float monsterHitPoints;  // the Orc's, from 26
};

// An attack misses on the 1, 2 and 3 used here and hits on 4, 5 and 6. After a miss the monster
// hits on 1, misses on 2 and is dodged on 3. After a hit, 1 is a blow that lands at once and 2 a
// swing with a roll of its own. So {6, 2, 1, 3} reads: hit for 4 (26 to 22), swing, it lands, no
// save, and the Orc's 5 points take the hero from 30 to 25. Fleeing fails on 1 and succeeds on 2.
const std::vector<Transition> kTransitions = {
    {.name = "miss, the monster misses",
     .key = "a",
     .rolls = {1, 2},
     .messages = R"(

 You swing and miss. The Orc returns the strike and...
...misses you!

 Press [ENTER].
[foreground]

 555 55555 555 55555 555 555 5555555 555 555555 555555
555555555 5555

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 26},
    {.name = "miss, the hero dodges",
     .key = "A",
     .rolls = {3, 3},
     .messages = R"(

 You swing and miss. The Orc returns the strike and...
...you dodge the blow!

 Press [ENTER].
[foreground]

 555 55555 555 55555 555 555 5555555 555 555555 555555
555555 55555 555 55555

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 26},
    {.name = "miss, the monster hits, the clothes save",
     .key = "a",
     .rolls = {2, 1, 1},
     .messages = R"(

 You swing and miss. The Orc returns the strike and...
...HITS!

 Your cloths save from from the Orc's attack.

 Press [ENTER].
[foreground]

 555 55555 555 55555 555 555 5555555 555 555555 555555
55555555

 dddd dddddd dddd dddd dddd ddd ddddd ddddddd

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 26},
    {.name = "miss, the monster hits, no save",
     .key = "a",
     .rolls = {1, 1, 2},
     .messages = R"(

 You swing and miss. The Orc returns the strike and...
...HITS!

 Press [ENTER].
[foreground]

 555 55555 555 55555 555 555 5555555 555 555555 555555
55555555

 fffff ffffffff
)",
     .heroHitPoints = 25,
     .monsterHitPoints = 26},
    {.name = "hit, the blow is returned and the clothes save",
     .key = "a",
     .rolls = {4, 1, 1},
     .messages = R"(

 You hit the Orc !!!!!

 The Orc returns the blow and hits you!

 Your cloths save from from the Orc's attack.

 Press [ENTER].
[foreground]

 eee eee eee eee eeeee

 ccc ccc ccccccc ccc cccc ccc cccc cccc

 dddd dddddd dddd dddd dddd ddd ddddd ddddddd

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 22},
    {.name = "hit, the blow is returned unsaved",
     .key = "a",
     .rolls = {5, 1, 6},
     .messages = R"(

 You hit the Orc !!!!!

 The Orc returns the blow and hits you!

 Press [ENTER].
[foreground]

 eee eee eee eee eeeee

 ccc ccc ccccccc ccc cccc ccc cccc cccc

 fffff ffffffff
)",
     .heroHitPoints = 25,
     .monsterHitPoints = 22},
    {.name = "hit, the monster swings and misses",
     .key = "a",
     .rolls = {6, 2, 2},
     .messages = R"(

 You hit the Orc !!!!!

 The Orc returns the strike and...
...misses you!

 Press [ENTER].
[foreground]

 eee eee eee eee eeeee

 555 555 5555555 555 555555 555555
555555555 5555

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 22},
    {.name = "hit, the monster swings and hits",
     .key = "a",
     .rolls = {6, 2, 1, 3},
     .messages = R"(

 You hit the Orc !!!!!

 The Orc returns the strike and...
...HITS!

 Press [ENTER].
[foreground]

 eee eee eee eee eeeee

 555 555 5555555 555 555555 555555
55555555

 fffff ffffffff
)",
     .heroHitPoints = 25,
     .monsterHitPoints = 22},
    {.name = "caught fleeing, the hero dodges",
     .key = "f",
     .rolls = {1, 3},
     .messages = R"(

 You try to run, but the Orc catches you.
 The Orc swings at you and...
...you dodge the blow!

 Press [ENTER].
[foreground]

 999 999 99 9999 999 999 999 9999999 9999
 999 999 999999 99 999 999999
999999 99999 999 99999

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 26},
    {.name = "caught fleeing, the monster hits",
     .key = "F",
     .rolls = {1, 1, 4},
     .messages = R"(

 You try to run, but the Orc catches you.
 The Orc swings at you and...
...HITS!

 Press [ENTER].
[foreground]

 999 999 99 9999 999 999 999 9999999 9999
 999 999 999999 99 999 999999
99999999

 fffff ffffffff
)",
     .heroHitPoints = 25,
     .monsterHitPoints = 26},
    {.name = "escaped",
     .key = "f",
     .rolls = {2},
     .messages = R"(

 You turn and run for your life, you flee from combat!

 Press [ENTER].
[foreground]

 aaa aaaa aaa aaa aaa aaaa aaaaa aaa aaaa aaaa aaaaaaa

 fffff ffffffff
)",
     .heroHitPoints = 30,
     .monsterHitPoints = 26},
};

class CombatTransitionTest : public CombatFixture {};

// The turns share one fixture, so the hero's hit points and the Orc are set afresh for each. Only
// the command key is supplied: the fight then runs out of keys at the pause, which freezes the
// screen with the turn's messages still on it.
TEST_F(CombatTransitionTest, EachTurnPrintsItsStepsAndEndsInAPause) {
    for (const Transition& t : kTransitions) {
        SCOPED_TRACE(t.name);
        game.player.hitPoints = 30;
        meet(kOrc);
        for (int value : t.rolls) {
            dice.push({value});
        }
        terminal.pushKeys({t.key});
        EXPECT_EQ(fight(), Ending::KeysUsedUp) << "waiting at the pause";
        EXPECT_EQ(dice.valuesLeft(), 0U);

        EXPECT_SCREEN_ROWS(console.screen(), 14, t.messages);
        EXPECT_EQ(messages().back(), " Press [ENTER].") << "nothing below the pause";
        EXPECT_EQ(game.player.hitPoints, t.heroHitPoints);
        EXPECT_EQ(game.monster.hitPoints, t.monsterHitPoints);
        // Asked at the pause, where the hero stands is what the blow left.
        EXPECT_EQ(terminal.lastPresented().status, statusWords(game.player));
    }
}

// The Enter gets past the pause, and the fight then stops for want of a key at the next prompt.
// The status already shows 30 - 5 = 25, and the message area has been emptied.
TEST_F(CombatTransitionTest, EnterAfterTheMonstersActionStartsAFreshTurn) {
    rolls({1, 1, 2});  // miss, HITS, no save
    keys({"a"});
    type("\n");
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(1), "                             * Combat *");
    EXPECT_EQ(rowText(4).substr(0, 19), "     Hit Points: 25");
    EXPECT_EQ(rowText(13), " Enter your combat command (A,F,U,C,I,H-Help)?");
    EXPECT_TRUE(messages().empty());
}

// The gold of 100 and the experience of 50 are what the hero came in with. The Orc keeps all 26
// points because a flight deals no damage, and the Enter is needed for fight() to return from the
// pause.
TEST_F(CombatTransitionTest, AnEscapeReturnsWithGoldAndExperienceUnchanged) {
    rolls({2});
    keys({"f"});
    type("\n");
    EXPECT_EQ(fight(), Ending::Returned);
    EXPECT_EQ(game.player.gold, 100);
    EXPECT_EQ(game.player.experience, 50);
    EXPECT_EQ(game.monster.name, "Orc") << "kept until the next encounter";
    EXPECT_EQ(game.monster.hitPoints, 26);
}

TEST_F(CombatTransitionTest, OtherKeysAreIgnoredAtThePrompt) {
    // Up is the scan code of "H": it must not open the help screen.
    keys({"x", "0", key::scan(72), key::kEscape, key::kEnter, " "});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    // Shows that each of the six keys was read and dropped, not left waiting in the queue.
    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(dice.reseeds(), 0) << "no die was rolled";
}

// The commands and the keys that close their screens are queued together, eight in all, and one
// fight() plays them through. A screen that failed to close on its key would put the later ones
// out of step.
TEST_F(CombatTransitionTest, InventoryAndHelpCostNoTurn) {
    for (const char* command : {"i", "I", "h", "H"}) {
        SCOPED_TRACE(command);
        keys({command});
        // Ends the inventory's wait for the space bar, or help's for Enter.
        keys({command[0] == 'i' || command[0] == 'I' ? " " : key::kEnter});
    }
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(dice.reseeds(), 0) << "the monster never acted";
    EXPECT_EQ(rowText(1), "                             * Combat *");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(game.player.hitPoints, 30);
}

TEST_F(CombatTransitionTest, QuitEndsTheGameAtOnceWithoutADeathMessage) {
    for (const char* quit : {"q", "Q"}) {
        SCOPED_TRACE(quit);
        keys({quit});
        EXPECT_EQ(fight(), Ending::GameEnded);
        EXPECT_EQ(rowText(2), " Thank You for playing Veltrane's Wyrmdelve Game!!!");
        EXPECT_EQ(dump().find("die"), std::string::npos);
    }
}

// Hit points a weapon hit takes, by class and strength.
struct DamageCase {
    const char* className;
    float strength;
    // Varied to show that it adds nothing: a Thief with strength 16 and dexterity 18 still deals
    // the bare 5.
    float dexterity;
    float weaponDamage;
    float lost;
};

// The bonus the cases expect is 2 for a Fighter from strength 16 and 1 for a Thief at 17, with
// none for a Mage or a Cleric even at 18. A Fighter of strength 18 with a weapon of 1 takes 3,
// leaving the dragon at 67.
TEST_F(CombatTransitionTest, AHitTakesTheWeaponDamagePlusTheStrengthBonus) {
    const DamageCase cases[] = {
        {"Fighter", 15, 10, 5, 5}, {"Fighter", 16, 10, 5, 7}, {"Fighter", 18, 10, 1, 3},
        {"Fighter", 15, 10, 1, 1}, {"Thief", 16, 18, 5, 5},   {"Thief", 17, 10, 5, 6},
        {"Mage", 18, 18, 5, 5},    {"Cleric", 18, 18, 5, 5},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.className << " strength " << c.strength << " weapon " << c.weaponDamage);
        game.player.className = c.className;
        game.player.strength = c.strength;
        game.player.dexterity = c.dexterity;
        game.player.weaponDamage = c.weaponDamage;
        meet(6);  // the Red Dragon: 70 hit points
        // Hit, swing returned, miss: the hero takes no blow, so his hit points need no reset
        // between cases, and no save roll is asked for.
        rolls({4, 2, 2});
        keys({"a"});
        EXPECT_EQ(fight(), Ending::KeysUsedUp);
        EXPECT_EQ(game.monster.hitPoints, 70 - c.lost);
    }
}

TEST_F(CombatTransitionTest, AMonsterAtExactlyZeroDiesAndAtOneCounters) {
    game.monster.hitPoints = 4;  // the weapon's damage
    rolls({4, 26, 12});          // hit, then the rewards of tier 3
    keys({"a"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(17), " You have killed the Orc !!!!!!");

    // The next hit leaves 5 - 4 = 1, so the Orc strikes back. Both endings print on row 17, after
    // the hit's line and a blank row, which is why the same row tells them apart.
    game.monster.hitPoints = 5;
    rolls({4, 2, 2});  // hit, the strike returned, a miss
    keys({"a"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(game.monster.hitPoints, 1);
    EXPECT_EQ(rowText(17), " The Orc returns the strike and...");
}

TEST_F(CombatTransitionTest, ABlowOfAllTheHeroesHitPointsKillsAndOneLeftFightsOn) {
    struct Case {
        float hitPoints;  // before the Orc's blow of 5
        float left;
        const char* messages;  // rows 14 on, up to the pause
        // Once Enter is given, death ends the game while survival brings a new prompt that finds
        // no key.
        Ending afterEnter;
        int row;  // a row that shows what follows the pause
        const char* shows;
    };
    const Case cases[] = {
        {5, 0, R"(

 You swing and miss. The Orc returns the strike and...
...HITS!

 You die from the blow!!!!!

 Gave Over!!!

 Press [ENTER].
[foreground]

 555 55555 555 55555 555 555 5555555 555 555555 555555
55555555

 ccc ccc cccc ccc ccccccccc

 eeee eeeeeee

 fffff ffffffff
)",
         Ending::GameEnded, 2, " Thank You for playing Veltrane's Wyrmdelve Game!!!"},
        {6, 1, R"(

 You swing and miss. The Orc returns the strike and...
...HITS!

 Press [ENTER].
[foreground]

 555 55555 555 55555 555 555 5555555 555 555555 555555
55555555

 fffff ffffffff
)",
         Ending::KeysUsedUp, 13, " Enter your combat command (A,F,U,C,I,H-Help)?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        game.player.hitPoints = c.hitPoints;
        meet(kOrc);
        rolls({1, 1, 2});  // miss, HITS, no save
        keys({"a"});
        EXPECT_EQ(fight(), Ending::KeysUsedUp);
        EXPECT_EQ(game.player.hitPoints, c.left);
        EXPECT_SCREEN_ROWS(console.screen(), 14, c.messages);
        EXPECT_EQ(messages().back(), " Press [ENTER].") << "nothing below the pause";

        // The first run took the Orc's 5 points and stopped mid-fight, so both sides are set up
        // again before the run that goes past the pause.
        game.player.hitPoints = c.hitPoints;
        meet(kOrc);
        rolls({1, 1, 2});
        keys({"a"});
        type("\n");
        EXPECT_EQ(fight(), c.afterEnter);
        EXPECT_EQ(game.player.hitPoints, c.left);
        EXPECT_EQ(rowText(c.row), c.shows);
    }
}

// Ratings 0 to 4 save on one face more than the rating, counted from 1; rating 5 is treated like 0
// and gets the clothes text. With rating 2, faces 1 to 3 keep the hero at 30 and faces 4 to 6 drop
// him to 25.
TEST_F(CombatTransitionTest, EachArmorRatingSavesOnItsFaces) {
    struct SaveCase {
        float armorRating;
        int savingFaces;
        const char* text;
    };
    const SaveCase cases[] = {
        {0, 1, " Your cloths save from from the Orc's attack."},
        {1, 2, " Your armor saves from from the Orc's attack."},
        {2, 3, " Your armor saves from from the Orc's attack."},
        {3, 4, " Your armor saves from from the Orc's attack."},
        {4, 5, " Your armor saves from from the Orc's attack."},
        {5, 1, " Your cloths save from from the Orc's attack."},
    };
    for (const SaveCase& c : cases) {
        for (int face = 1; face <= 6; ++face) {
            SCOPED_TRACE(::testing::Message() << "rating " << c.armorRating << " face " << face);
            game.player.armorRating = c.armorRating;
            game.player.hitPoints = 30;
            // The hero's miss leaves the Orc unhurt, so it serves all the rolls without a new
            // meet().
            rolls({1, 1, face});  // miss, HITS, the save roll
            keys({"a"});
            EXPECT_EQ(fight(), Ending::KeysUsedUp);
            const bool saved = face <= c.savingFaces;
            EXPECT_EQ(game.player.hitPoints, saved ? 30 : 25);
            EXPECT_EQ(rowText(18), saved ? c.text : " Press [ENTER].");
            if (saved) {
                EXPECT_EQ(fgAt(18, 2), 13);
            }
        }
    }
}

// Kills the monster with one hit and pays the rewards from the rolls given.
class CombatVictoryTest : public CombatFixture {
  protected:
    // meet() comes first because the values set after it replace the Orc's own. With 1 hit point
    // left the hit kills, so the rolls are the hit, the gold and the experience, and the Enter
    // lets fight() return.
    Ending winAgainstTier(float tier, int gold, int experience) {
        meet(kOrc);
        game.monster.hitPoints = 1;
        game.monster.tier = tier;
        rolls({4, gold, experience});
        keys({"a"});
        type("\n");
        return fight();
    }
};

TEST_F(CombatVictoryTest, EachTierRollsItsOwnGoldAndExperience) {
    struct TierCase {
        float tier;
        int goldLow, goldHigh, experienceLow, experienceHigh;
    };
    // Tiers 0 and 7 lie outside 1 to 6 and pay like tier 1.
    const TierCase cases[] = {
        {1, 1, 10, 2, 11},     {2, 11, 35, 2, 11},    {3, 26, 100, 10, 19}, {4, 76, 175, 10, 19},
        {5, 101, 250, 15, 29}, {6, 151, 350, 15, 29}, {0, 1, 10, 2, 11},    {7, 1, 10, 2, 11},
    };
    for (const TierCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tier " << c.tier);
        game.player.gold = 0;
        game.player.experience = 0;
        EXPECT_EQ(winAgainstTier(c.tier, c.goldLow, c.experienceLow), Ending::Returned);
        EXPECT_EQ(winAgainstTier(c.tier, c.goldHigh, c.experienceHigh), Ending::Returned);
        // The two wins add up, as in tier 3: 26 + 100 = 126 gold and 10 + 19 = 29 experience. This
        // is checked before the rolls below, which play further fights with the same hero.
        EXPECT_EQ(game.player.gold, static_cast<float>(c.goldLow + c.goldHigh));
        EXPECT_EQ(game.player.experience, static_cast<float>(c.experienceLow + c.experienceHigh));
        // One step past either end is outside the roll.
        EXPECT_NONFATAL_FAILURE(winAgainstTier(c.tier, c.goldLow - 1, c.experienceLow),
                                "outside the roll");
        // The macro passes only if the statement raises exactly one non-fatal failure with this
        // text, so a roll accepted beyond the range fails the test.
        EXPECT_NONFATAL_FAILURE(winAgainstTier(c.tier, c.goldHigh + 1, c.experienceLow),
                                "outside the roll");
        EXPECT_NONFATAL_FAILURE(winAgainstTier(c.tier, c.goldLow, c.experienceLow - 1),
                                "outside the roll");
        EXPECT_NONFATAL_FAILURE(winAgainstTier(c.tier, c.goldLow, c.experienceHigh + 1),
                                "outside the roll");
    }
}

// The lines must give 57 and 14, this fight's rewards, and not the totals of 100 + 57 = 157 gold
// and 480 + 14 = 494 experience. The Orc's 3 points are less than the weapon's 4, so the kill goes
// below zero.
TEST_F(CombatVictoryTest, TheRewardLinesShowThisFightsAmounts) {
    game.player.experience = 480;
    game.monster.hitPoints = 3;
    rolls({6, 57, 14});
    keys({"A"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    const std::vector<std::string> expected = {"",
                                               " You hit the Orc !!!!!",
                                               "",
                                               " You have killed the Orc !!!!!!",
                                               "",
                                               " Your reward is:  57  gold pieces!",
                                               " Your experience points:  14",
                                               "",
                                               " Press [ENTER]."};
    EXPECT_EQ(messages(), expected);
    // Rows count from 14 for the first, blank line, so 17 is the kill, 19 the gold and 20 the
    // experience.
    EXPECT_EQ(fgAt(17, 2), 14);
    EXPECT_EQ(fgAt(19, 2), 14);
    EXPECT_EQ(fgAt(20, 2), 14);
    EXPECT_EQ(game.player.gold, 157);
    EXPECT_EQ(terminal.lastPresented().status, statusWords(game.player)) << "the reward counted";
    EXPECT_EQ(game.player.experience, 494);
    EXPECT_EQ(game.monster.goldReward, 57);
    EXPECT_EQ(game.monster.experienceReward, 14);
}

}  // namespace
}  // namespace wyrm
