// The U and C commands of a fight: potions and spells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/monsters.hpp"
#include "support/combat_fixture.hpp"

namespace wyrm {
namespace {

using testing::CombatFixture;
using testing::Ending;

// Plays scripted fights through the potion menu and the spell prompt and reads the outcome from
// the screen, the numbers in game and the dice. A test sets up the hero and the monster, queues
// keys and dice values, then calls fight(), which gives KeysUsedUp when the fight still waits for
// a key and Returned when it has ended. Dice come out in the order they were queued: a spell's
// damage first, then the monster's answer or, after a kill, the rewards. An unchanged reseed count
// serves as the sign that the monster did not act.
constexpr int kGhoul = 8;
constexpr int kSkeleton = 18;
constexpr int kWight = 20;
constexpr int kZombie = 23;
constexpr int kGreenDragon = 24;

class PotionTest : public CombatFixture {};

// None of the five keys after u picks a potion, so the menu must still be waiting when they run
// out. The block gives the rows from 14 down, first as text and then, below [foreground], as one
// hex digit of colour per visible character, so an a there is the 10 that fgAt() returns.
TEST_F(PotionTest, TheMenuWaitsForOneOrTwo) {
    keys({"u", "0", "3", "x", key::kEnter, key::kEscape});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_SCREEN_ROWS(console.screen(), 14, R"(

 Which do you wish to use:
 1) Healing
 2) Fireball






[foreground]

 33333 33 333 3333 33 3333
 33 3333333
 33 33333333
)");
}

// Drinking fills the hero up to the maximum, here from 4 to 30. The menu takes rows 15 to 17, so
// the result stands on row 19 after a blank one, and the run stops at the pause below it.
TEST_F(PotionTest, AHealingPotionRestoresAllHitPointsAndCostsNoTurn) {
    game.player.hitPoints = 4;
    game.player.healingPotions = 2;
    keys({"U", "1"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.hitPoints, 30);
    EXPECT_EQ(game.player.healingPotions, 1);
    EXPECT_EQ(rowText(19), " A flash of blue light surrounds your body... you are refreshed...");
    EXPECT_EQ(fgAt(19, 2), 11);
    EXPECT_EQ(rowText(21), " Press [ENTER].");
    EXPECT_EQ(dice.reseeds(), 0) << "the monster did not act";
}

// Having nothing to heal does not hold the potion back: the count drops from 1 to 0 while the hit
// points stay at 30.
TEST_F(PotionTest, AHealingPotionAtFullHealthIsStillUsedUp) {
    game.player.healingPotions = 1;
    keys({"u", "1"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(game.player.hitPoints, 30);
    EXPECT_EQ(game.player.healingPotions, 0);
}

// The menu opens even for a hero without potions; the count is checked after the key, and each
// kind has its own refusal in colour 4. The monster gets no turn out of it.
TEST_F(PotionTest, WithoutPotionsEitherKeyTellsSoAndPauses) {
    const struct {
        const char* key;
        const char* text;
    } cases[] = {{"1", " You don't have any healing potions!"},
                 {"2", " You don't have any fireball potions!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        game.player.healingPotions = 0;
        game.player.fireballPotions = 0;
        keys({"u", c.key});
        EXPECT_EQ(fight(), Ending::KeysUsedUp);
        EXPECT_EQ(rowText(19), c.text);
        EXPECT_EQ(fgAt(19, 2), 4);
        EXPECT_EQ(rowText(21), " Press [ENTER].");
        EXPECT_EQ(dice.reseeds(), 0);
        EXPECT_EQ(game.player.hitPoints, 30);
    }
}

// The potion's fixed 20 leaves 1 of 21 hit points. The newline ends the pause, and the next
// command prompt follows without a blow from the monster, whereas a damage spell that leaves it
// alive is answered.
TEST_F(PotionTest, AFireballPotionThatLeavesTheMonsterStandingGetsNoAnswer) {
    game.player.fireballPotions = 3;
    game.monster.hitPoints = 21;
    keys({"u", "2"});
    type("\n");
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(game.monster.hitPoints, 1);
    EXPECT_EQ(game.player.fireballPotions, 2);
    EXPECT_EQ(dice.reseeds(), 0) << "no counter";
    EXPECT_EQ(rowText(9), "     Hit Points: 1") << "a fresh combat screen after the pause";
    EXPECT_TRUE(messages().empty());
}

// The break before "for" belongs to the text: the short name Orc gets it in the same place in the
// killing test below. The dragon goes from 60 hit points to 40.
TEST_F(PotionTest, TheFireballPotionsTextAndColour) {
    game.player.fireballPotions = 1;
    meet(kGreenDragon);
    keys({"u", "2"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_SCREEN_ROWS(console.screen(), 14, R"(

 Which do you wish to use:
 1) Healing
 2) Fireball

 You throw the potion down breaking it. It engulfs the Green Dragon
 for 20 points of damage!

 Press [ENTER].

[foreground]

 33333 33 333 3333 33 3333
 33 3333333
 33 33333333

 ccc ccccc ccc cccccc cccc cccccccc ccc cc ccccccc ccc ccccc cccccc
 ccc cc cccccc cc ccccccc

 fffff ffffffff
)");
    EXPECT_EQ(game.monster.hitPoints, 40);
}

// 20 damage against 20 hit points ends on exactly 0, which counts as dead. The two values rolled
// are the gold and the experience.
TEST_F(PotionTest, AFireballPotionThatKillsLeadsStraightToTheVictory) {
    game.player.fireballPotions = 1;
    game.monster.hitPoints = 20;
    rolls({26, 10});
    keys({"u", "2"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    // The pause comes only after the rewards.
    std::vector<std::string> shown;
    // The text is searched for because the screen scrolls. Starting on row 19, the nine rows would
    // reach row 27, so they end up three rows higher, on 16 to 24.
    for (int r = 1; r <= 24; ++r) {
        shown.push_back(rowText(r));
    }
    const auto potion = std::find(shown.begin(), shown.end(),
                                  " You throw the potion down breaking it. It engulfs the Orc");
    ASSERT_NE(potion, shown.end());
    const std::vector<std::string> expected = {
        " You throw the potion down breaking it. It engulfs the Orc",
        " for 20 points of damage!",
        "",
        " You have killed the Orc !!!!!!",
        "",
        " Your reward is:  26  gold pieces!",
        " Your experience points:  10",
        "",
        " Press [ENTER]."};
    // Comparing up to the end of the screen also shows that nothing is printed below the pause
    // line.
    EXPECT_EQ(std::vector<std::string>(potion, shown.end()), expected);
    // The 26 pieces are added to the 100 the hero starts with.
    EXPECT_EQ(game.player.gold, 126);
}

// A hero who knows every spell of the class.
class SpellTest : public CombatFixture {
  protected:
    // Hands out the spells of both classes; the class decides which of them answer to 1, 2 and 3,
    // so a Cleric's 1 heals and a Mage's 1 throws a missile. Hit points and monster stay as they
    // are, and a test that casts in a loop has to reset them itself.
    void becomeCaster(const char* className, float magicPoints) {
        game.player.className = className;
        game.player.magicPoints = magicPoints;
        game.player.knownSpells = {.majorWoundsHeal = true,
                                   .healAll = true,
                                   .turnUndead = true,
                                   .magicMissile = true,
                                   .lightningBolt = true,
                                   .fireball = true};
    }
};

// The class alone decides here: the hero has ten magic points and the full list of spells and is
// still turned away before the spell prompt appears.
TEST_F(SpellTest, FightersAndThievesCannotCast) {
    for (const char* className : {"Fighter", "Thief"}) {
        SCOPED_TRACE(className);
        becomeCaster(className, 10);
        keys({"c"});
        EXPECT_EQ(fight(), Ending::KeysUsedUp);
        EXPECT_SCREEN_ROWS(console.screen(), 14, R"(

 You don't have the knowledge to cast spells!

 Press [ENTER].






[foreground]

 aaa aaaaa aaaa aaa aaaaaaaaa aa aaaa aaaaaaa

 fffff ffffffff
)");
        EXPECT_EQ(dice.reseeds(), 0);
        EXPECT_EQ(game.player.magicPoints, 10);
    }
}

// One cast: the class, the spell's key and the magic points before it.
struct CastCase {
    const char* name;
    const char* className;
    const char* key;
    float magicPoints;
    int monster;
    float heroHitPoints;  // before the cast; the hero's maximum is 30
    // In the order they are drawn. An empty list also tells the test to expect a pause right below
    // the text and no act of the monster.
    std::vector<int> rolls;
    const char* text;  // the first row after the prompt
    // 10 for a refusal, 11 for healing, 13 for an attack spell.
    int colour;
    float magicPointsAfter;
    float heroHitPointsAfter;
    float monsterHitPointsAfter;
};

// Shared by the cases whose magic points are one short of the cost: 1 against 2, 3 against 4 and 5
// against 6.
const char* const kRefusal = " You don't enough magic points to cast that!";

// Keys 1, 2 and 3 cost 2, 4 and 6 points in both classes. Monster 15 is the Orc with 26 hit
// points: a missile of 6 leaves 20, a bolt of 22 leaves 4, the fireball's fixed 20 leaves 6. The
// two values after the damage are for the Orc's answer and cost the hero nothing. Turn Undead at 5
// is refused against Zombie and Orc alike, so the cost is tested before the kind of monster; at 6
// the Orc is spared and the points are kept. Healing at full health still costs its points.
const std::vector<CastCase> kCasts = {
    {"Major Wounds Heal at 1", "Cleric", "1", 1, 15, 10, {}, kRefusal, 10, 1, 10, 26},
    {"Major Wounds Heal at 2",
     "Cleric",
     "1",
     2,
     15,
     10,
     {},
     " Your body is covered in a blue light which makes you feel a bit better.",
     11,
     0,
     11,
     26},
    {"Major Wounds Heal at full health",
     "Cleric",
     "1",
     2,
     15,
     30,
     {},
     " Your body is covered in a blue light which makes you feel a bit better.",
     11,
     0,
     30,
     26},
    {"Heal All at 3", "Cleric", "2", 3, 15, 10, {}, kRefusal, 10, 3, 10, 26},
    {"Heal All at 4",
     "Cleric",
     "2",
     4,
     15,
     10,
     {},
     " Your body is covered in a blue light which heals you all.",
     11,
     0,
     30,
     26},
    {"Heal All at full health",
     "Cleric",
     "2",
     5,
     15,
     30,
     {},
     " Your body is covered in a blue light which heals you all.",
     11,
     1,
     30,
     26},
    {"Turn Undead at 5 on the undead", "Cleric", "3", 5, kZombie, 30, {}, kRefusal, 10, 5, 30, 28},
    {"Turn Undead at 5 on the living", "Cleric", "3", 5, 15, 30, {}, kRefusal, 10, 5, 30, 26},
    {"Turn Undead at 6 on the living",
     "Cleric",
     "3",
     6,
     15,
     30,
     {2},
     " This creature is not undead!",
     10,
     6,
     30,
     26},
    {"Magic Missile at 1", "Mage", "1", 1, 15, 30, {}, kRefusal, 10, 1, 30, 26},
    {"Magic Missile at 2",
     "Mage",
     "1",
     2,
     15,
     30,
     {6, 2, 2},
     " I magic dart of fire flys from your fingers towards the Orc hitting him.",
     13,
     0,
     30,
     20},
    {"Lightning Bolt at 3", "Mage", "2", 3, 15, 30, {}, kRefusal, 10, 3, 30, 26},
    {"Lightning Bolt at 4",
     "Mage",
     "2",
     4,
     15,
     30,
     {22, 2, 3},
     " A dark cloud forms about 2 feet in front of you. Without warning, a bluish",
     13,
     0,
     30,
     4},
    {"Fireball at 5", "Mage", "3", 5, 15, 30, {}, kRefusal, 10, 5, 30, 26},
    {"Fireball at 6",
     "Mage",
     "3",
     6,
     15,
     30,
     {1, 1},
     " The area in front of you is engulfed in a ball of flames, as a huge fireball",
     13,
     0,
     30,
     6},
};

// The whole table runs on one fixture, so class, points, hit points and monster are set again for
// each case. Without meet() the Orc would carry the wounds of one cast into the next.
TEST_F(SpellTest, EachSpellTestsItsCostFirstThenWorks) {
    for (const CastCase& c : kCasts) {
        SCOPED_TRACE(c.name);
        becomeCaster(c.className, c.magicPoints);
        game.player.hitPoints = c.heroHitPoints;
        meet(c.monster);
        for (int value : c.rolls) {
            dice.push({value});
        }
        terminal.pushKeys({"c", c.key});
        EXPECT_EQ(fight(), Ending::KeysUsedUp) << "waiting at a pause";
        // A value left over would mean that the cast rolled fewer dice than the table says.
        EXPECT_EQ(dice.valuesLeft(), 0U);
        EXPECT_EQ(rowText(15), " Press the spells number to cast it. Press (0) for none.");
        EXPECT_EQ(fgAt(15, 2), 13);
        // Lightning Bolt and Fireball go on to a second row, which the LongSpell tests compare.
        EXPECT_EQ(rowText(17), c.text);
        EXPECT_EQ(fgAt(17, 2), c.colour);
        EXPECT_EQ(game.player.magicPoints, c.magicPointsAfter);
        EXPECT_EQ(game.player.hitPoints, c.heroHitPointsAfter);
        EXPECT_EQ(game.monster.hitPoints, c.monsterHitPointsAfter);
        // The cases without dice are refusals and healing spells. Their text fits on row 17, which
        // puts the pause on row 19.
        if (c.rolls.empty()) {
            EXPECT_EQ(rowText(19), " Press [ENTER].") << "a pause, and the monster does not act";
        }
    }
}

// The missile takes 5 from the Orc's 26 and its cost 2 from the 4 magic points. The first 1 makes
// the Orc hit back, the second makes the clothes stop the blow. The list starts with a blank
// because messages() begins at row 14, right below the command prompt.
TEST_F(SpellTest, DamageSpellsAreAnsweredLikeAWeaponHit) {
    becomeCaster("Mage", 4);
    rolls({5, 1, 1});  // 5 damage, the blow returned, the clothes save
    keys({"c", "1"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    const std::vector<std::string> expected = {
        "", " Press the spells number to cast it. Press (0) for none.",
        "", " I magic dart of fire flys from your fingers towards the Orc hitting him.",
        "", " The Orc returns the blow and hits you!",
        "", " Your cloths save from from the Orc's attack.",
        "", " Press [ENTER]."};
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(game.monster.hitPoints, 21);
    EXPECT_EQ(game.player.magicPoints, 2);
}

// The rolled damage must come off in full at either end of the range. With 70 hit points the
// dragon outlives even a 22, ending on 48, so the two 2s go to its answer and not to rewards. The
// fireball is left out because its 20 is not rolled.
TEST_F(SpellTest, SpellDamageReachesBothEndsOfItsRoll) {
    const struct {
        const char* key;
        int low, high;
    } rollsBySpell[] = {{"1", 1, 6}, {"2", 3, 22}};
    for (const auto& spell : rollsBySpell) {
        for (int damage : {spell.low, spell.high}) {
            SCOPED_TRACE(::testing::Message() << "spell " << spell.key << " damage " << damage);
            becomeCaster("Mage", 10);
            meet(6);  // the Red Dragon: 70 hit points
            rolls({damage, 2, 2});
            keys({"c", spell.key});
            EXPECT_EQ(fight(), Ending::KeysUsedUp);
            EXPECT_EQ(game.monster.hitPoints, static_cast<float>(70 - damage));
        }
    }
}

// Hit points equal to the damage make the smallest blow that kills. No values are queued for an
// answer: if the dead Orc struck back, it would use up the 26 and 10 meant for the rewards.
TEST_F(SpellTest, SpellsThatKillLeadToTheVictory) {
    const struct {
        const char* key;
        float monsterHitPoints;
        std::vector<int> rolls;
    } cases[] = {{"1", 1, {1}}, {"2", 3, {3}}, {"3", 20, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        becomeCaster("Mage", 6);
        // Brings the same Orc back to life for the next case, as meet() is not called here.
        game.monster.hitPoints = c.monsterHitPoints;
        for (int value : c.rolls) {
            dice.push({value});
        }
        rolls({26, 10});  // the Orc's rewards
        keys({"c", c.key});
        type("\n");
        EXPECT_EQ(fight(), Ending::Returned);
        EXPECT_LE(game.monster.hitPoints, 0);
    }
}

// Fights each kind twice: the first run stops at the pause after the chant, the second goes on
// through the rewards to the end. The lowest rolls differ by tier, from 1 gold for the Skeleton to
// 76 for the Wight.
TEST_F(SpellTest, TurnUndeadDestroysEachUndeadKindAndPaysItsTier) {
    const struct {
        int monster;
        const char* name;
        int gold, experience;  // the lowest of the tier's rolls
    } cases[] = {{kGhoul, "Ghoul", 26, 10},
                 {kSkeleton, "Skeleton", 1, 2},
                 {kWight, "Wight", 76, 10},
                 {kZombie, "Zombie", 26, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        becomeCaster("Cleric", 6);
        // From 0 the gold at the end equals the reward alone.
        game.player.gold = 0;
        meet(c.monster);
        // The count runs on through the cases, so the cast is measured against its value just
        // before, not against 0.
        const int reseeds = dice.reseeds();
        keys({"c", "3"});
        EXPECT_EQ(fight(), Ending::KeysUsedUp) << "a pause after the chant";
        EXPECT_EQ(rowText(17),
                  std::string(" You chant the spell and at the last word. The ") + c.name);
        EXPECT_EQ(rowText(18),
                  " turns to run, but with the power of your spell, the spirit is lifted. The");
        EXPECT_EQ(rowText(19), " creature is dead!") << "the wrap falls between words";
        EXPECT_EQ(fgAt(17, 2), 14);
        EXPECT_EQ(game.monster.hitPoints, 0);
        EXPECT_EQ(game.player.magicPoints, 0);
        EXPECT_EQ(dice.reseeds(), reseeds) << "no die rolled before the pause";

        // The first run left the hero without magic points and the creature at 0; both are
        // restored so that the spell can be cast again.
        game.player.magicPoints = 6;
        game.monster.hitPoints = static_cast<float>(monsterKind(c.monster).hitPoints);
        rolls({c.gold, c.experience});
        keys({"c", "3"});
        // One newline for the pause after the chant and one for the pause after the rewards. A
        // kill by a damage spell has just the second.
        type("\n\n");
        EXPECT_EQ(fight(), Ending::Returned);
        EXPECT_EQ(game.player.gold, static_cast<float>(c.gold));
        EXPECT_NE(dump().find(std::string(" You have killed the ") + c.name + " !!!!!!"),
                  std::string::npos);
    }
}

// A chant at the living costs the turn but no magic. The Orc's 5 damage takes the hero from 30 to
// 25, and its swing appears in the refusal's colour 10.
TEST_F(SpellTest, TurnUndeadOnTheLivingLetsTheMonsterSwingInGreen) {
    becomeCaster("Cleric", 6);
    rolls({1, 2});  // HITS, no save
    keys({"c", "3"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(17), " This creature is not undead!");
    EXPECT_EQ(rowText(18), " The Orc swings at you and.....");
    EXPECT_EQ(rowText(19), "...HITS!");
    for (int r = 17; r <= 19; ++r) {
        EXPECT_EQ(fgAt(r, 2), 10);
    }
    EXPECT_EQ(game.player.hitPoints, 25);
    EXPECT_EQ(game.player.magicPoints, 6);
}

// Keys without a learned spell are swallowed at the prompt. 0 goes back to the command prompt and
// gives the monster no turn.
TEST_F(SpellTest, OnlyLearnedSpellsAnswerAndZeroLeavesWithoutAPause) {
    becomeCaster("Mage", 10);
    game.player.knownSpells = {.magicMissile = true};
    // Cleric keys never reach a Mage's list; 2 and 3 are not learned.
    keys({"c", "2", "3", "4", "x", "0"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_EQ(rowText(13), " Enter your combat command (A,F,U,C,I,H-Help)?");
    EXPECT_TRUE(messages().empty()) << "the next turn at once";
    EXPECT_EQ(game.player.magicPoints, 10);
    EXPECT_EQ(dice.reseeds(), 0);
}

// An empty list does not keep a caster out as the wrong class does: the prompt opens with a blank
// row below it. Since 0 is not among the keys, the fight is still waiting there at the end.
TEST_F(SpellTest, ACasterWhoKnowsNoSpellCanOnlyLeave) {
    becomeCaster("Cleric", 10);
    game.player.knownSpells = {};
    keys({"c", "1", "2", "3"});
    EXPECT_EQ(fight(), Ending::KeysUsedUp);
    EXPECT_EQ(rowText(15), " Press the spells number to cast it. Press (0) for none.");
    EXPECT_EQ(rowText(16), "");
    EXPECT_EQ(game.player.magicPoints, 10);
}

// The long spell texts are laid out for the wrap at column 80.
class SpellTextTest : public SpellTest {};

// A spell text of two rows, cut around the monster's name so that the second row can be put
// together for names of different length.
struct LongSpell {
    const char* key;
    float magicPoints;  // exactly its cost
    int monster;        // one the spell does not kill
    std::vector<int> rolls;
    const char* firstRow;
    const char* beforeName;  // the second row up to the monster's name
    const char* afterName;
    const char* orcRows;  // rows 16-18 against the Orc
};

// Both first rows end where the next word would pass column 80: 75 characters and " white" make
// 81, 77 and " hurls" make 83. The Orc outlives a bolt of 3, and monster 6, with 70 hit points,
// outlives the fireball.
const LongSpell kLongSpells[] = {
    {"2",
     4,
     15,
     {3, 2, 2},
     " A dark cloud forms about 2 feet in front of you. Without warning, a bluish",
     " white blade of lightning strikes out at the ",
     ".",
     R"(

 A dark cloud forms about 2 feet in front of you. Without warning, a bluish
 white blade of lightning strikes out at the Orc.
[foreground]

 d dddd ddddd ddddd ddddd d dddd dd ddddd dd dddd ddddddd dddddddd d dddddd
 ddddd ddddd dd ddddddddd ddddddd ddd dd ddd dddd
)"},
    {"3",
     6,
     6,
     {2, 2},
     " The area in front of you is engulfed in a ball of flames, as a huge fireball",
     " hurls towards the ",
     " hitting him for 20 damage!",
     R"(

 The area in front of you is engulfed in a ball of flames, as a huge fireball
 hurls towards the Orc hitting him for 20 damage!
[foreground]

 ddd dddd dd ddddd dd ddd dd dddddddd dd d dddd dd ddddddd dd d dddd dddddddd
 ddddd ddddddd ddd ddd ddddddd ddd ddd dd ddddddd
)"},
};

TEST_F(SpellTextTest, TheLongSpellTextsWrapBetweenWords) {
    for (const LongSpell& spell : kLongSpells) {
        for (const char* name : {"Orc", "Green Dragon", "Gaint Spider"}) {
            SCOPED_TRACE(std::string("spell ") + spell.key + " at the " + name);
            becomeCaster("Mage", spell.magicPoints);
            meet(spell.monster);
            // Has to follow meet(), which brings the monster with its own name. The hit points
            // stay those of the monster met.
            game.monster.name = name;
            for (int value : spell.rolls) {
                rolls({value});
            }
            keys({"c", spell.key});
            EXPECT_EQ(fight(), Ending::KeysUsedUp);
            std::string first = rowText(17);
            const std::string second = rowText(18);
            EXPECT_EQ(first, spell.firstRow);
            EXPECT_EQ(second, std::string(spell.beforeName) + name + spell.afterName);
            EXPECT_EQ(fgAt(18, 2), 13) << "the second row in the spell's colour";
            // rowText() drops the blanks at the end of a row. Filled up to 80 again, the first row
            // joins the second as on the terminal, and a word cut at the edge would show.
            first.resize(80, ' ');
            EXPECT_FALSE(testing::splitsWord(first + second));
        }
    }
}

TEST_F(SpellTextTest, TheLongSpellTextsInTheirColours) {
    for (const LongSpell& spell : kLongSpells) {
        SCOPED_TRACE(std::string("spell ") + spell.key);
        becomeCaster("Mage", spell.magicPoints);
        meet(spell.monster);
        // orcRows is written for the Orc, so the Red Dragon that takes the fireball has to bear
        // that name too.
        game.monster.name = "Orc";
        for (int value : spell.rolls) {
            rolls({value});
        }
        keys({"c", spell.key});
        EXPECT_EQ(fight(), Ending::KeysUsedUp);
        EXPECT_SCREEN_ROWS(console.screen(), 16, spell.orcRows);
    }
}

}  // namespace
}  // namespace wyrm
